// The command table: every command of the menu, the accelerators and the
// toolbar reaches the part that carries it out; the View toggles and their
// check marks; F6 and Shift+F6; the status prompts; the About box.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "framework/docview/print_commands.h"
#include "framework/text/dbcs.h"
#include "framework/window/clipboard.h"
#include "res/accelerators.h"
#include "res/dialogs.h"
#include "res/menu.h"
#include "res/resource.h"
#include "res/toolbar.h"
#include "res/version.h"
#include "view/vellora_view.h"

namespace {

// Drives a headless application from the outside and judges each command by what it leaves behind
// in the document, the view, the bars and the recorded dialogs. The ids gathered from the three
// resource tables form one set, which a list of cases has to match before the cases run, each in a
// freshly started application. The smaller tests then look closer at printing, the bars, the pane
// keys, the prompts and the About box. A test calls Start() before it uses Frame(), Doc() or
// Host(), and queues dialog answers before the command that opens the dialog.
void CollectMenuCommands(std::span<const MENUENTRY> entries, std::set<UINT>& ids) {
    for (const MENUENTRY& e : entries) {
        // A popup's own id is not collected, only the items below it at any depth. Entries of
        // another kind add nothing.
        if (e.kind == MENU_ITEM)
            ids.insert(e.nID);
        else if (e.kind == MENU_POPUP)
            CollectMenuCommands(e.items, ids);
    }
}

// Every command the user can give.
std::set<UINT> AllCommands() {
    // A set, because the same command may sit in the menu, on a key and on the toolbar and must
    // count once.
    std::set<UINT> ids;
    CollectMenuCommands(GetMainMenu(), ids);
    for (const ACCELENTRY& a : GetAccelerators())
        ids.insert(a.nCmd);
    for (const TOOLBARBUTTON& b : GetToolbarButtons())
        if (b.nID != ID_SEPARATOR)
            ids.insert(b.nID);
    return ids;
}

// Two sentences of a Traditional Chinese mail in Big5.
constexpr const char* kBig5Mail =
    "\xC1\xC2\xC1\xC2\xB1\x7A\xA4\x57\xB6\x67\xB1\x48\xA8\xD3\xAA\xBA\xB8\xEA\xAE\xC6\xA1\x41\xA7\xDA"
    "\xAD\xCC\xA4\x77\xB8\x67\xA5\x4A\xB2\xD3\xAC\xDD\xB9\x4C\xA4\x46\xA1\x43\xC3\xF6\xA9\xF3\xA4\x55"
    "\xAD\xD3\xA4\xEB\xA6\x62\xA5\x78\xA5\x5F\xC1\x7C\xA6\xE6\xAA\xBA\xB7\x7C\xC4\xB3\xA1\x41\xA7\xDA"
    "\xAD\xCC\xA7\xC6\xB1\xE6\xAF\xE0\xB4\xA3\xA6\xAD\xA4\x40\xA4\xD1\xA8\xEC\xB9\x46\xA1\x43";

// A UUENCODED block holding "abc" under the name a.txt.
constexpr const char* kEncodedAbc = "begin 644 a.txt\n#86)C\n`\nend\n";

// The Last... helpers read what the scripted dialogs recorded, so a test can tell which dialog a
// command opened after it has closed.
class CommandsTest : public AppFixture {
protected:
    // Looked up afresh on each call, because the application may have been rebuilt since the last
    // one. The cast gives null if the active view is of another type, and Frame() must not be
    // null.
    CVelloraView* View() const { return dynamic_cast<CVelloraView*>(Frame()->GetActiveView()); }
    CScriptedDialogs& Dialogs() { return m_platform.m_dialogs; }
    // Returns 0 when no dialog has run, so a command that opened nothing fails the comparison
    // instead of reading the back of an empty vector.
    UINT LastDialog() const {
        return m_platform.m_dialogs.m_runs.empty() ? 0 : m_platform.m_dialogs.m_runs.back().m_nIDTemplate;
    }
    // Empty when no file prompt was shown. The title is what tells File Open from File Save As.
    std::string LastFilePromptTitle() const {
        return m_platform.m_dialogs.m_fileCalls.empty() ? "" : m_platform.m_dialogs.m_fileCalls.back().m_title;
    }
    // Inserts at the caret and replaces nothing, so it sets the whole text only in an empty
    // document. The modified flag is cleared afterwards so that File New, for one, does not stop
    // at the save prompt.
    void SetText(const char* text) {
        Doc()->InsertText(text);
        Doc()->SetModifiedFlag(FALSE);
    }
};

}  // namespace

TEST_F(CommandsTest, EveryCommandReachesThePartThatCarriesItOut) {
    // An empty check has a meaning of its own: the command is expected to be refused.
    struct Case {
        UINT nID;
        std::function<void()> setup;  // before the command (may be empty)
        std::function<void()> check;  // its effect
    };
    // Written before the loop, since the recent file case opens it from disk.
    std::string recent = m_dir / "recent.txt";
    WriteBytes(recent, "from the list");
    // The lambdas capture by reference and call Doc(), View() and Host() only when they run, so
    // they reach the application the loop has just started. Where a command would only confirm the
    // starting state, the setup first moves away from it: the Latin-1 case sets GB, and the zoom
    // reset case sets 3.
    const std::vector<Case> cases = {
        {ID_FILE_NEW, [&] { SetText("old"); }, [&] { EXPECT_EQ(DocText(), ""); }},
        {ID_FILE_OPEN, {}, [&] { EXPECT_EQ(LastFilePromptTitle(), "File Open"); }},
        {ID_FILE_SAVE, {}, [&] { EXPECT_EQ(LastFilePromptTitle(), "File Save As"); }},
        {ID_FILE_SAVE_AS, {}, [&] { EXPECT_EQ(LastFilePromptTitle(), "File Save As"); }},
        {ID_FILE_PRINT, {},
         [&] {
             // No answer is queued for the print dialog, yet the job counts: m_nPrintJobs also
             // rises for a cancelled print.
             EXPECT_EQ(m_appPlatform.m_nPrintJobs, 1);
             EXPECT_EQ(Dialogs().m_nPrintDialogs, 1);
         }},
        {ID_FILE_PRINT_PREVIEW, {}, [&] { EXPECT_EQ(m_appPlatform.m_nPreviews, 1); }},
        {ID_FILE_PRINT_SETUP, {}, [&] { EXPECT_EQ(Dialogs().m_nPrintDialogs, 1); }},
        {ID_FILE_MRU_FILE1, [&] { m_app->AddToRecentFileList(recent); },
         [&] { EXPECT_EQ(DocText(), "from the list"); }},
        {ID_APP_EXIT, {}, [&] { EXPECT_EQ(Frame(), nullptr); }},
        {ID_EDIT_CUT, [&] { SetText("cut me"); View()->OnEditSelectAll(); },
         [&] {
             EXPECT_EQ(DocText(), "");
             // "cut me" has 6 characters; the length of 7 takes in the terminating zero that
             // CF_TEXT data carries.
             EXPECT_EQ(m_platform.m_clipboard.GetBytes(CF_TEXT), std::string("cut me", 7));
         }},
        {ID_EDIT_COPY, [&] { SetText("copy me"); View()->OnEditSelectAll(); },
         [&] { EXPECT_EQ(m_platform.m_clipboard.GetBytes(CF_TEXT), std::string("copy me", 8)); }},
        {ID_EDIT_PASTE, [&] { m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, std::string("pasted", 7)); },
         [&] { EXPECT_EQ(DocText(), "pasted"); }},
        {ID_SELECTALL, [&] { SetText("all"); }, [&] { EXPECT_TRUE(View()->m_bSelection); }},
        {ID_EDIT_UNDO, [&] { SetText("abc"); View()->OnEditSelectAll(); View()->OnChar('x', 1, 0); },
         [&] {
             // The typed x had replaced the selected text, so undo has to bring back both the text
             // and the selection.
             EXPECT_EQ(DocText(), "abc");
             EXPECT_TRUE(View()->m_bSelection);
         }},
        {ID_EDIT_REDO,
         [&] {
             // The insertion leaves the caret behind "abc", so the x goes to the end. Undo takes
             // back the x alone, which leaves redo something to restore.
             SetText("abc");
             View()->OnChar('x', 1, 0);
             View()->OnEditUndo();
         },
         [&] { EXPECT_EQ(DocText(), "abcx"); }},
        {ID_VIEW_TOOLBAR, {}, [&] { EXPECT_FALSE(Host()->GetBar(AFX_IDW_TOOLBAR)->m_bVisible); }},
        {ID_VIEW_STATUS_BAR, {}, [&] { EXPECT_FALSE(Host()->GetBar(AFX_IDW_STATUS_BAR)->m_bVisible); }},
        {ID_UUENCODE_DOC, [&] { SetText("abc"); }, [&] { EXPECT_EQ(LastDialog(), IDD_UUENCODE_NAME); }},
        {ID_UUENCODE_FILE, {}, [&] { EXPECT_EQ(LastFilePromptTitle(), "File Open"); }},
        {ID_UUDECODE_DOC, [&] { SetText(kEncodedAbc); },
         [&] {
             EXPECT_EQ(DocText(), "abc");
             EXPECT_EQ(Host()->m_strCaption, "CJK Vellora - a.txt");
         }},
        {ID_UUDECODE_FILE, [&] { SetText(kEncodedAbc); },
         [&] { EXPECT_EQ(LastFilePromptTitle(), "File Save As"); }},
        {ID_TOOLS_INSERT_CRLF, [&] { SetText("a\nb"); },
         [&] {
             // The one line end becomes two, and wrapping is off afterwards.
             EXPECT_EQ(DocText(), "a\n\nb");
             EXPECT_EQ(View()->m_bWrap, 0);
         }},
        {ID_TOOLS_DELETE_CRLF, [&] { SetText("a\nb"); },
         [&] {
             // The line end goes without a space in its place, and wrapping is on afterwards.
             EXPECT_EQ(DocText(), "ab");
             EXPECT_EQ(View()->m_bWrap, 1);
         }},
        {ID_OPTIONS_FONT, {}, [&] { EXPECT_EQ(Dialogs().m_fontCalls.size(), 1u); }},
        {ID_ENC_LATIN1, [&] { Doc()->m_nEncoding = ENC_GB; }, [&] { EXPECT_EQ(Doc()->m_nEncoding, ENC_LATIN1); }},
        {ID_ENC_BIG5, {}, [&] { EXPECT_EQ(Doc()->m_nEncoding, ENC_BIG5); }},
        {ID_ENC_GB, {}, [&] { EXPECT_EQ(Doc()->m_nEncoding, ENC_GB); }},
        {ID_ENC_SJIS, {}, [&] { EXPECT_EQ(Doc()->m_nEncoding, ENC_SJIS); }},
        {ID_ENC_KSC, {}, [&] { EXPECT_EQ(Doc()->m_nEncoding, ENC_KSC); }},
        {ID_ENC_PROPRIETARY, {}, [&] { EXPECT_EQ(Doc()->m_nEncoding, ENC_PROPRIETARY); }},
        {ID_ENC_UTF8, {}, [&] { EXPECT_EQ(Doc()->m_nEncoding, ENC_UTF8); }},
        {ID_ENC_DETECT, [&] { SetText(kBig5Mail); }, [&] { EXPECT_EQ(Doc()->m_nEncoding, ENC_BIG5); }},
        // On at first start: the command turns it off.
        {ID_ENC_DETECT_ON_OPEN, {}, [&] { EXPECT_FALSE(CVelloraDoc::IsDetectOnOpen()); }},
        {ID_EDIT_FIND, {}, [&] { EXPECT_EQ(LastDialog(), IDD_FIND); }},
        // Without a search text, Find Next and Find Previous ask for one.
        {ID_EDIT_REPEAT, {}, [&] { EXPECT_EQ(LastDialog(), IDD_FIND); }},
        {ID_EDIT_FIND_PREV, {}, [&] { EXPECT_EQ(LastDialog(), IDD_FIND); }},
        {ID_EDIT_REPLACE, {}, [&] { EXPECT_EQ(LastDialog(), IDD_REPLACE); }},
        {ID_EDIT_GOTO, {}, [&] { EXPECT_EQ(LastDialog(), IDD_GOTO); }},
        {ID_ENC_CONVERT, {}, [&] { EXPECT_EQ(LastDialog(), IDD_CONVERT); }},
        // Grey for an untitled document, so it is not run (test_app_desktop
        // runs it on a file).
        {ID_FILE_RELOAD, {}, {}},
        {ID_VIEW_ZOOM_IN, {}, [&] { EXPECT_EQ(View()->GetZoom(), 1); }},
        {ID_VIEW_ZOOM_OUT, {}, [&] { EXPECT_EQ(View()->GetZoom(), -1); }},
        {ID_VIEW_ZOOM_RESET, [&] { View()->SetZoom(3); }, [&] { EXPECT_EQ(View()->GetZoom(), 0); }},
        {ID_OPTIONS_TABSTOP, {}, [&] { EXPECT_EQ(LastDialog(), IDD_TABSTOP); }},
        {ID_OPTIONS_WRAP, {}, [&] { EXPECT_EQ(View()->m_bWrap, 1); }},
        {ID_APP_ABOUT, {}, [&] { EXPECT_EQ(LastDialog(), IDD_ABOUTBOX); }},
        // No split panes: both stay disabled (see DisabledPaneKeys).
        {ID_NEXT_PANE, {}, {}},
        {ID_PREV_PANE, {}, {}},
    };

    // The comparison works both ways: a command added to a table without a case fails here, and so
    // does a case whose command is in none of the tables.
    std::set<UINT> covered;
    for (const Case& c : cases)
        covered.insert(c.nID);
    EXPECT_EQ(covered, AllCommands());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        // The old application goes first, then the recordings it used are replaced, and only then
        // does the next one start. Without the fresh recordings, counts such as m_nPrintDialogs
        // and titles from an earlier case would carry over.
        m_app.reset();
        m_platform.m_dialogs = CScriptedDialogs();
        m_platform.m_clipboard.Reset();
        Start();
        if (c.setup)
            c.setup();
        Idle();
        BOOL bHandled = Command(c.nID);
        // The continue also keeps the empty std::function from being called, which would throw.
        if (!c.check) {
            EXPECT_FALSE(bHandled);
            continue;
        }
        EXPECT_TRUE(bHandled);
        c.check();
    }
}

TEST_F(CommandsTest, PrintAndPreviewRunThePrintLoopOnThePlatformsPrinter) {
    Start();
    SetText("a page of text");
    // One acceptance is queued for two prints, so the second print finds no answer and counts as
    // cancelled.
    Dialogs().QueuePrintDialog(true);
    AfxOnFilePrint(View());
    EXPECT_EQ(Dialogs().m_nPrintDialogs, 1);
    EXPECT_EQ(m_appPlatform.m_nPrintJobsDone, 1);
    EXPECT_EQ(m_appPlatform.m_nLastPages, 1u);
    // Cancelling the print dialog prints nothing.
    AfxOnFilePrint(View());
    // Jobs begun and jobs done part here: 2 begun, 1 done.
    EXPECT_EQ(m_appPlatform.m_nPrintJobs, 2);
    EXPECT_EQ(m_appPlatform.m_nPrintJobsDone, 1);
    // Preview asks for no printer.
    AfxOnFilePrintPreview(View());
    EXPECT_EQ(m_appPlatform.m_nPreviews, 1);
    // Still the 2 from the prints above, so the preview added none.
    EXPECT_EQ(Dialogs().m_nPrintDialogs, 2);
    EXPECT_EQ(m_appPlatform.m_nLastPages, 1u);
}

TEST_F(CommandsTest, ViewTogglesShowAndHideTheBarsWithCheckMarks) {
    Start();
    const struct {
        UINT nCommand;
        UINT nBar;
    } toggles[] = {{ID_VIEW_TOOLBAR, AFX_IDW_TOOLBAR}, {ID_VIEW_STATUS_BAR, AFX_IDW_STATUS_BAR}};
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.nCommand);
        // The bars start shown, so three toggles hide, show and hide again, which covers both
        // directions and a repeat.
        for (bool bShownAfter : {false, true, false}) {
            ASSERT_TRUE(Command(t.nCommand));
            EXPECT_EQ(Host()->GetBar(t.nBar)->m_bVisible, bShownAfter);
            // The menu is opened anew after each toggle, before its check marks are read.
            Host()->OpenMenu({ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR});
            EXPECT_EQ(Host()->GetMenuItem(t.nCommand)->m_nCheck, bShownAfter ? 1 : 0);
            EXPECT_TRUE(Host()->GetMenuItem(t.nCommand)->m_bEnabled);
        }
        // Shown again for the next bar.
        Command(t.nCommand);
    }
    // A status bar shown again is up to date at once.
    Command(ID_VIEW_STATUS_BAR);
    Doc()->InsertChars('\n', 2);
    Command(ID_VIEW_STATUS_BAR);
    EXPECT_EQ(Pane(4), "00000003");
    // Not kept for the next run.
    Command(ID_VIEW_TOOLBAR);
    // The run ends with the toolbar hidden and goes through Finish(), after which the settings
    // file is written, so a stored state would show in the next start.
    Finish();
    m_app.reset();
    Start();
    EXPECT_TRUE(Host()->GetBar(AFX_IDW_TOOLBAR)->m_bVisible);
}

TEST_F(CommandsTest, DisabledPaneKeys) {
    Start();
    SetText("some text\nmore");
    Idle();
    std::vector<UINT> paneCommands;
    for (const ACCELENTRY& a : GetAccelerators())
        if (a.nKey == ACCK_F6)
            paneCommands.push_back(a.nCmd);
    // Compares the order too: the next pane's entry stands before the previous pane's in the
    // accelerator table.
    ASSERT_EQ(paneCommands, (std::vector<UINT>{ID_NEXT_PANE, ID_PREV_PANE}));

    DWORD dwCaret = Doc()->m_dwCaret;
    Host()->OpenMenu(paneCommands);
    for (UINT nID : paneCommands) {
        EXPECT_FALSE(Host()->GetMenuItem(nID)->m_bEnabled) << nID;
        EXPECT_FALSE(Frame()->RunCommand(nID)) << nID;
    }
    EXPECT_EQ(DocText(), "some text\nmore");
    EXPECT_EQ(Doc()->m_dwCaret, dwCaret);
    // SetText() cleared the flag, so it would be set now if either command had edited the text.
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(CommandsTest, HighlightedItemsShowTheirPromptInTheMessagePane) {
    Start();
    const struct {
        UINT nID;
        const char* prompt;
    } cases[] = {
        {ID_FILE_NEW, "Create a new document"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
        {ID_UUENCODE_DOC, "UUENCODE current document or selected region."},
        {ID_ENC_SJIS, ""},  // the encoding commands have no prompt
        {0, "Ready"},       // the menu closed
    };
    // The order matters: the empty prompt follows a real one, so it shows that the old text is
    // cleared, and "Ready" then has to be written anew.
    for (const auto& c : cases) {
        Frame()->OnMenuSelect(c.nID);
        EXPECT_EQ(Pane(0), c.prompt) << c.nID;
    }
}

TEST_F(CommandsTest, AboutBoxShowsTheVersionAndClosesWithOK) {
    Start();
    // An attempt that fills in no fields and presses OK.
    Dialogs().QueueAttempt({}, IDOK);
    ASSERT_TRUE(Command(ID_APP_ABOUT));
    ASSERT_EQ(Dialogs().m_runs.size(), 1u);
    EXPECT_EQ(Dialogs().m_runs[0].m_nIDTemplate, IDD_ABOUTBOX);
    EXPECT_EQ(Dialogs().m_runs[0].m_nResult, IDOK);
    // The box closed by the queued OK, not because the script had no answer left.
    EXPECT_FALSE(Dialogs().m_runs[0].m_bScriptRanOut);

    const DIALOGTEMPLATE* pTemplate = GetDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(pTemplate, nullptr);
    EXPECT_STREQ(pTemplate->pszCaption, "About CJK Vellora");
    std::vector<std::string> texts;
    // Controls without a text are passed over; the others keep the template's order.
    for (const DLGCONTROL& c : pTemplate->controls)
        if (c.pszText)
            texts.push_back(c.pszText);
    EXPECT_EQ(texts, (std::vector<std::string>{"CJK Vellora Version 1.0", "OK"}));
    // The version shown is the program's version.
    const VERSIONINFO_BLOCK& info = GetVersionInfo();
    // Joins the first two version parts with a dot, so 1 and 0 give "1.0".
    EXPECT_EQ(std::to_string(info.fileVersion[0]) + "." + std::to_string(info.fileVersion[1]),
              VELLORA_VERSION_SHORT);
}
