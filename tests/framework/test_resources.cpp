// The framework reads the application's resources only through the record
// the application installs: its dialog templates, its strings, its main-frame
// id; with nothing installed every table is empty and the framework's own
// standard texts remain.
#include <gtest/gtest.h>

#include "framework/base/afx_ids.h"
#include "framework/docview/app.h"
#include "framework/docview/resources.h"

namespace {

constexpr DLGCONTROL kControls[] = {{DLGCTL_PUSHBUTTON, 1, "OK", 0, 10, 10, 40, 14, DLGF_TABSTOP}};
constexpr DIALOGTEMPLATE kDialogs[] = {
    {700, "First", "Sans", 8, DLGS_CAPTION, 0, 0, 100, 40, kControls},
    {701, "Second", "Sans", 8, DLGS_CAPTION, 0, 0, 100, 40, {}},
};

LPCSTR TestString(UINT nID) { return nID == 4242 ? "from the table" : nullptr; }

class Resources : public ::testing::Test {
protected:
    ~Resources() override { AfxSetResources(nullptr); }
};

TEST_F(Resources, TheInstalledTablesAreWhatTheFrameworkFinds) {
    AFX_RESOURCES res;
    res.nIDMainFrame = 9;
    res.dialogs = kDialogs;
    res.pfnString = &TestString;
    AfxSetResources(&res);
    EXPECT_EQ(AfxGetResources().nIDMainFrame, 9u);
    ASSERT_NE(AfxFindDialogTemplate(701), nullptr);
    EXPECT_STREQ(AfxFindDialogTemplate(701)->pszCaption, "Second");
    EXPECT_EQ(AfxFindDialogTemplate(700)->controls.size(), 1u);
    EXPECT_EQ(AfxFindDialogTemplate(702), nullptr);
    // The string table comes with them; the framework's own texts stay behind it.
    EXPECT_EQ(AfxLoadString(4242), "from the table");
    EXPECT_EQ(AfxLoadString(afx::AFX_IDP_ASK_TO_SAVE), "Save Changes to %1?");
}

TEST_F(Resources, WithNothingInstalledEveryTableIsEmpty) {
    AFX_RESOURCES res;
    res.dialogs = kDialogs;
    res.pfnString = &TestString;
    AfxSetResources(&res);
    AfxSetResources(nullptr);
    EXPECT_EQ(AfxGetResources().nIDMainFrame, 0u);
    EXPECT_TRUE(AfxGetResources().menu.empty());
    EXPECT_TRUE(AfxGetResources().accelerators.empty());
    EXPECT_TRUE(AfxGetResources().toolbar.empty());
    EXPECT_EQ(AfxGetResources().pszIconName, nullptr);
    EXPECT_EQ(AfxFindDialogTemplate(700), nullptr);
    EXPECT_EQ(AfxLoadString(4242), "");
    EXPECT_EQ(AfxLoadString(afx::AFX_IDP_ASK_TO_SAVE), "Save Changes to %1?");
}

}  // namespace
