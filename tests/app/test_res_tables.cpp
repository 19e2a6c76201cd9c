// The toolbar, status bar, dialog, document template, string and version
// tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "framework/docview/app_host.h"
#include "framework/i18n/translation.h"
#include "res/dialogs.h"
#include "res/doc_template.h"
#include "res/resource.h"
#include "res/status_bar.h"
#include "res/strings.h"
#include "res/toolbar.h"
#include "res/version.h"

// Compares the resource tables, read through their getter functions, with literal copies of what
// they should hold: toolbar, status bar, strings, document template, dialogs and version. Ids are
// mostly checked as plain numbers, so a renumbered symbol fails too. Sizes are generally asserted
// before elements are indexed, because a shorter table would otherwise be read past its end. A few
// checks tie tables together: separators are the buttons without a tip, and the About box must
// show the version block's numbers. A deliberate change to a table has to be repeated here.
TEST(ResToolbar, TenPositionsTakingTheImagesInOrder) {
    const struct {
        UINT nID;
        // Position in the list of image names checked at the end of this test: 3 is "cut" and 7 is
        // "about". The last name, "help", is index 8 and no button uses it. Separators have -1.
        int iImage;
    } expected[] = {
        {ID_FILE_NEW, 0},   {ID_FILE_OPEN, 1}, {ID_FILE_SAVE, 2},  {ID_SEPARATOR, -1}, {ID_EDIT_CUT, 3},
        {ID_EDIT_COPY, 4},  {ID_EDIT_PASTE, 5}, {ID_SEPARATOR, -1}, {ID_FILE_PRINT, 6}, {ID_APP_ABOUT, 7},
    };
    auto buttons = GetToolbarButtons();
    ASSERT_EQ(buttons.size(), std::size(expected));
    for (size_t i = 0; i < buttons.size(); i++) {
        EXPECT_EQ(buttons[i].nID, expected[i].nID) << "position " << i + 1;
        EXPECT_EQ(buttons[i].iImage, expected[i].iImage) << "position " << i + 1;
        // Checks both directions at once: a button must have a tip and a separator must not.
        EXPECT_EQ(buttons[i].pszTip == nullptr, buttons[i].nID == ID_SEPARATOR) << "position " << i + 1;
    }
    EXPECT_EQ(std::vector<std::string>(GetToolbarImageNames().begin(), GetToolbarImageNames().end()),
              (std::vector<std::string>{"new", "open", "save", "cut", "copy", "paste", "print", "about", "help"}));
}

// The design's five panes, then the encoding pane as wide as its widest text.
TEST(ResStatusBar, FivePanesWithTheirTextsThenTheEncoding) {
    auto panes = GetStatusIndicators();
    ASSERT_EQ(panes.size(), 6u);
    // The first pane has no string of its own, so the list below starts at the second pane and is
    // compared with an offset of one.
    EXPECT_EQ(panes[0], ID_SEPARATOR);
    const struct {
        UINT nNumber;
        const char* text;
    } expected[] = {{59137, "CAP"}, {59138, "NUM"}, {59139, "SCRL"}, {3, "00000000"}, {4, "Proprietary LF"}};
    for (size_t i = 0; i < std::size(expected); i++) {
        EXPECT_EQ(panes[i + 1], expected[i].nNumber);
        // Compared after going through AfxTr, unlike the prompts and framework strings, which are
        // compared as stored.
        EXPECT_EQ(AfxTr(LoadResString(panes[i + 1])), std::string(expected[i].text));
    }
}

TEST(ResStrings, FrameworkStringsTheEditorShows) {
    const struct {
        UINT nNumber;
        const char* text;
    } expected[] = {
        {57344, "Vellora Windows Application"},
        {57345, "Ready"},
        {61440, "File Open"},
        {61441, "File Save As"},
        {61442, "All Files (*.*)"},
        {61700, "Failed to create empty document."},
        {61716, "Please enter no more than %1 characters."},
    };
    for (const auto& e : expected)
        EXPECT_STREQ(LoadResString(e.nNumber), e.text) << e.nNumber;
    // The title is not spelled out here but tied to the application's name, so the two cannot
    // drift apart.
    EXPECT_EQ(LoadResString(AFX_IDS_APP_TITLE), AfxGetAppName());
    // A lookup by id returns one text, so a second entry with the same id would leave one of the
    // two unreachable.
    std::set<UINT> ids;
    for (const STRINGENTRY& s : GetStringTable())
        EXPECT_TRUE(ids.insert(s.nID).second) << "string " << s.nID << " twice";
}

TEST(ResDocTemplate, SevenFieldsInTheFrameworksOrder) {
    EXPECT_STREQ(LoadResString(IDR_MAINFRAME), DOC_TEMPLATE_STRING);
    const char* expected[] = {"CJK Vellora", "untitled", "Vellora Document", "", "",
                              "Vellora.Document", "Vellora Document"};
    // The bound is DOCSTR_COUNT and not the array's length, so a field added to the enumeration
    // needs an entry in the array above.
    for (int i = 0; i < DOCSTR_COUNT; i++)
        EXPECT_EQ(GetDocString(i), expected[i]) << "field " << i;
    // Indexes just outside either end must give a value back instead of reading beyond the fields.
    EXPECT_EQ(GetDocString(DOCSTR_COUNT), "");
    EXPECT_EQ(GetDocString(-1), "");
}

namespace {

struct Control {
    DLGCTL_KIND kind;
    int nID;
    std::string text;
    // Measured from the dialog's own corner, which is why the test can compare x + cx and y + cy
    // directly with the dialog's size.
    SHORT x, y, cx, cy;
};

struct Dialog {
    UINT nID;
    // The id as a literal. The test first compares it with the symbol and then uses it for the
    // lookup.
    UINT nNumber;
    std::string caption;
    SHORT x, y, cx, cy;  // cy -1: as high as the controls need
    std::vector<Control> controls;
};

}  // namespace

TEST(ResDialogs, TemplatesHoldTheirControlsAtTheirPlaces) {
    const Dialog expected[] = {
        {IDD_ABOUTBOX, 100, "About CJK Vellora", 34, 22, 218, -1,
         {{DLGCTL_ICON, IDC_STATIC, "", 10, 10, 18, 20},
          {DLGCTL_STATIC, IDC_STATIC, "CJK Vellora Version 1.0", 40, 10, 119, 8},
          {DLGCTL_DEFPUSHBUTTON, IDOK, "OK", 176, 6, 32, 14}}},
        {IDD_TABSTOP, 102, "Tab Stop", 0, 0, 187, 46,
         {{DLGCTL_STATIC, IDC_STATIC, "Tab Stop:", 10, 20, 40, 8},
          {DLGCTL_EDIT, 1000, "", 50, 20, 40, 11},
          {DLGCTL_DEFPUSHBUTTON, IDOK, "OK", 131, 6, 50, 14},
          {DLGCTL_PUSHBUTTON, IDCANCEL, "Cancel", 131, 23, 50, 14}}},
        {IDD_UUENCODE_NAME, 103, "UUENCODE Filename", 0, 0, 187, 66,
         {{DLGCTL_STATIC, IDC_STATIC, "Filename:", 15, 10, 80, 10},
          {DLGCTL_EDIT, 1001, "", 15, 20, 155, 14},
          {DLGCTL_DEFPUSHBUTTON, 1, "OK", 25, 45, 50, 14},
          {DLGCTL_PUSHBUTTON, 2, "Cancel", 100, 45, 50, 14}}},
        // Find and Replace, beyond the design's three: modeless, with the
        // session's texts in their lists and a line for what was found.
        {IDD_FIND, 104, "Find", 0, 0, 252, 64,
         {{DLGCTL_STATIC, IDC_STATIC, "Fi&nd what:", 6, 8, 44, 8},
          {DLGCTL_COMBOBOX, 1002, "", 52, 6, 130, 12},
          {DLGCTL_CHECKBOX, 1004, "Match &case", 6, 26, 80, 10},
          {DLGCTL_CHECKBOX, 1005, "&Wrap around", 6, 38, 80, 10},
          {DLGCTL_STATIC, 1009, "", 6, 52, 240, 8},
          {DLGCTL_DEFPUSHBUTTON, IDOK, "&Find Next", 190, 5, 56, 14},
          {DLGCTL_PUSHBUTTON, IDCANCEL, "Close", 190, 23, 56, 14}}},
        {IDD_REPLACE, 105, "Replace", 0, 0, 252, 90,
         {{DLGCTL_STATIC, IDC_STATIC, "Fi&nd what:", 6, 8, 48, 8},
          {DLGCTL_COMBOBOX, 1002, "", 56, 6, 126, 12},
          {DLGCTL_STATIC, IDC_STATIC, "Re&place with:", 6, 26, 48, 8},
          {DLGCTL_COMBOBOX, 1003, "", 56, 24, 126, 12},
          {DLGCTL_CHECKBOX, 1004, "Match &case", 6, 44, 80, 10},
          {DLGCTL_CHECKBOX, 1005, "&Wrap around", 6, 56, 80, 10},
          {DLGCTL_STATIC, 1009, "", 6, 78, 180, 8},
          {DLGCTL_DEFPUSHBUTTON, IDOK, "&Find Next", 190, 5, 56, 14},
          {DLGCTL_PUSHBUTTON, 1006, "&Replace", 190, 23, 56, 14},
          {DLGCTL_PUSHBUTTON, 1007, "Replace &All", 190, 41, 56, 14},
          {DLGCTL_PUSHBUTTON, IDCANCEL, "Close", 190, 59, 56, 14}}},
        // Go To Line.
        {IDD_GOTO, 106, "Go To Line", 0, 0, 187, 42,
         {{DLGCTL_STATIC, IDC_STATIC, "&Line number:", 6, 8, 50, 8},
          {DLGCTL_EDIT, 1008, "", 58, 6, 60, 12},
          {DLGCTL_DEFPUSHBUTTON, IDOK, "OK", 131, 5, 50, 14},
          {DLGCTL_PUSHBUTTON, IDCANCEL, "Cancel", 131, 22, 50, 14}}},
        // Convert To: two lists, the replacement, five lines of account.
        {IDD_CONVERT, 110, "Convert To", 0, 0, 268, 114,
         {{DLGCTL_STATIC, IDC_STATIC, "Convert &to:", 6, 8, 62, 8},
          {DLGCTL_DROPLIST, 1020, "", 70, 6, 124, 12},
          {DLGCTL_STATIC, IDC_STATIC, "&Line ends:", 6, 25, 62, 8},
          {DLGCTL_DROPLIST, 1021, "", 70, 23, 124, 12},
          {DLGCTL_STATIC, IDC_STATIC, "&Missing characters become:", 6, 42, 110, 8},
          {DLGCTL_EDIT, 1022, "", 120, 40, 74, 12},
          {DLGCTL_STATIC, 1023, "", 6, 60, 256, 8},
          {DLGCTL_STATIC, 1024, "", 6, 70, 256, 8},
          {DLGCTL_STATIC, 1025, "", 14, 80, 248, 8},
          {DLGCTL_STATIC, 1026, "", 14, 90, 248, 8},
          {DLGCTL_STATIC, 1027, "", 14, 100, 248, 8},
          {DLGCTL_DEFPUSHBUTTON, IDOK, "&Convert", 206, 5, 56, 14},
          {DLGCTL_PUSHBUTTON, IDCANCEL, "Cancel", 206, 22, 56, 14}}},
    };
    // Catches a template that is missing from the list above, which the loop by itself would never
    // visit.
    EXPECT_EQ(GetDialogTemplates().size(), std::size(expected));
    for (const Dialog& d : expected) {
        SCOPED_TRACE(d.caption);
        EXPECT_EQ(d.nID, d.nNumber);
        const DIALOGTEMPLATE* t = GetDialogTemplate(d.nNumber);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->pszCaption, d.caption);
        EXPECT_STREQ(t->pszFontFace, "MS Sans Serif");
        EXPECT_EQ(t->nPointSize, 8);
        EXPECT_EQ(t->dwStyle, DLGS_MODALFRAME | DLGS_CAPTION | DLGS_SYSMENU);
        EXPECT_EQ(t->x, d.x);
        EXPECT_EQ(t->y, d.y);
        EXPECT_EQ(t->cx, d.cx);
        // Only the About box has -1 here; its height is checked against its controls after the
        // loop.
        if (d.cy >= 0) {
            EXPECT_EQ(t->cy, d.cy);
        }
        // Fatal, because the loop indexes both lists with the same counter. The order of the
        // controls is therefore part of what is checked.
        ASSERT_EQ(t->controls.size(), d.controls.size());
        SHORT bottom = 0;
        for (size_t i = 0; i < d.controls.size(); i++) {
            const DLGCONTROL& c = t->controls[i];
            const Control& e = d.controls[i];
            SCOPED_TRACE(e.text);
            EXPECT_EQ(c.kind, e.kind);
            EXPECT_EQ(c.nID, e.nID);
            // A null text is turned into an empty string first, since building a std::string from
            // a null pointer is undefined.
            EXPECT_EQ(c.pszText ? std::string(c.pszText) : std::string(), e.text);
            EXPECT_EQ(c.x, e.x);
            EXPECT_EQ(c.y, e.y);
            EXPECT_EQ(c.cx, e.cx);
            EXPECT_EQ(c.cy, e.cy);
            // Every control lies inside the dialog.
            EXPECT_LE(c.x + c.cx, t->cx);
            EXPECT_LE(c.y + c.cy, t->cy);
            // Tracks the lowest edge of any control. The sum of two SHORTs is an int, so it is
            // cast back to suit std::max<SHORT>.
            bottom = std::max<SHORT>(bottom, SHORT(c.y + c.cy));
        }
        if (d.cy < 0) {  // as high as the controls need, with a margin
            // In the About box the icon reaches lowest, 10 + 20 = 30, so heights from 31 to 42
            // pass.
            EXPECT_GT(t->cy, bottom);
            EXPECT_LE(t->cy, bottom + 12);
        }
    }
    // The number between the About box and the tab stop dialog belongs to no template, and the
    // lookup must answer null for it.
    EXPECT_EQ(GetDialogTemplate(101), nullptr);
    // The expected rows have no field for a control's resource, so the icon is checked separately.
    // It is the first control of the About box.
    EXPECT_EQ(GetDialogTemplate(IDD_ABOUTBOX)->controls[0].nResource, IDR_MAINFRAME);
}

TEST(ResDialogs, EditControlsScrollAndTakeTheFocusFirst) {
    for (UINT id : {IDD_TABSTOP, IDD_UUENCODE_NAME}) {
        const DIALOGTEMPLATE* t = GetDialogTemplate(id);
        ASSERT_NE(t, nullptr);
        // The first control in template order that has the tab stop flag. It must be the edit
        // field, although the label before it comes first in the list.
        const DLGCONTROL* firstStop = nullptr;
        int defaults = 0;
        for (const DLGCONTROL& c : t->controls) {
            if (!firstStop && (c.dwStyle & DLGF_TABSTOP))
                firstStop = &c;
            // Adds 1 for each default button, as the comparison yields a bool. Exactly one is
            // required, since that is the button the Enter key stands for.
            defaults += c.kind == DLGCTL_DEFPUSHBUTTON;
        }
        ASSERT_NE(firstStop, nullptr);
        EXPECT_EQ(firstStop->kind, DLGCTL_EDIT) << t->pszCaption;
        EXPECT_TRUE(firstStop->dwStyle & DLGF_AUTOHSCROLL) << t->pszCaption;
        EXPECT_EQ(defaults, 1) << t->pszCaption;
    }
}

TEST(ResVersion, OneVersionForTheBlockAndTheAboutBox) {
    const VERSIONINFO_BLOCK& v = GetVersionInfo();
    EXPECT_STREQ(v.pszFileVersion, "1.0.001");
    EXPECT_STREQ(v.pszProductVersion, "1.0.001");
    EXPECT_EQ(v.fileVersion[0], 1);
    EXPECT_EQ(v.fileVersion[1], 0);
    EXPECT_EQ(v.fileVersion[3], 1);
    EXPECT_EQ(v.wLanguage, 0x0409);
    EXPECT_EQ(v.wCodePage, 1252);
    EXPECT_STREQ(v.pszFileDescription, "VELLORA MFC Application");
    EXPECT_STREQ(v.pszInternalName, "VELLORA");
    EXPECT_STREQ(v.pszProductName, "VELLORA");
    EXPECT_STREQ(v.pszOriginalFilename, "VELLORA.EXE");
    EXPECT_STREQ(v.pszCompanyName, "");
    EXPECT_STREQ(v.pszLegalCopyright, "");
    EXPECT_STREQ(v.pszLegalTrademarks, "");
    char numbers[32];
    // Built from the first, second and fourth numbers, the last padded to three digits: 1, 0 and 1
    // give "1.0.001". The third number is not part of the text.
    snprintf(numbers, sizeof numbers, "%d.%d.%03d", v.fileVersion[0], v.fileVersion[1], v.fileVersion[3]);
    EXPECT_STREQ(numbers, v.pszFileVersion);
    // The About box shows major.minor of the same numbers.
    std::string shown = GetDialogTemplate(IDD_ABOUTBOX)->controls[1].pszText;
    // Control 1 is the version line, after the icon at 0. With 1 and 0 the expected text is "CJK
    // Vellora Version 1.0", so a new version number must also be written into the dialog's text.
    EXPECT_EQ(shown, "CJK Vellora Version " + std::to_string(v.fileVersion[0]) + "." +
                         std::to_string(v.fileVersion[1]));
}
