// Start-up and the main frame: the state the program opens in, the toolbar
// and status bar it builds, the line indicator, and a frame that cannot be
// made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "framework/docview/app_host.h"
#include "framework/docview/control_bars.h"
#include "framework/docview/doc_template.h"
#include "res/resource.h"
#include "view/vellora_view.h"

using StartTest = AppFixture;

TEST_F(StartTest, OpensAnUntitledDocumentInAFrameWithItsBars) {
    Start();
    ASSERT_NE(Host(), nullptr);
    EXPECT_EQ(Host()->m_nIDResource, IDR_MAINFRAME);
    EXPECT_EQ(Host()->m_strCaption, "CJK Vellora - untitled");
    // The whole list is compared, so a second show call during start-up would fail this as surely
    // as a wrong command.
    EXPECT_EQ(Host()->m_showCommands, std::vector<int>{SW_SHOWNORMAL});
    EXPECT_EQ(AfxGetAppName(), "Vellora Windows Application");
    EXPECT_EQ(m_app->GetDialogBkColor(), RGB(192, 192, 192));
    EXPECT_EQ(m_app->GetDialogTextColor(), RGB(0, 0, 0));

    // The one template binds the editor's document, frame and view.
    ASSERT_EQ(m_app->GetDocTemplates().size(), 1u);
    // Stops the test here if there is no document, since the lines below dereference it.
    ASSERT_NE(Doc(), nullptr);
    EXPECT_NE(dynamic_cast<CVelloraView*>(Frame()->GetActiveView()), nullptr);
    EXPECT_EQ(Frame()->GetActiveView()->GetDocument(), Doc());
    EXPECT_EQ(Doc()->GetTitle(), "untitled");
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Doc()->m_dwLength, 0u);
    // The view has its window, with the focus.
    ASSERT_NE(Host()->GetViewWindow(), nullptr);
    EXPECT_TRUE(Host()->GetViewWindow()->HasFocus());

    const CHeadlessBar* pTool = Host()->GetBar(AFX_IDW_TOOLBAR);
    ASSERT_NE(pTool, nullptr);
    EXPECT_TRUE(pTool->m_bVisible);
    // Masking with the flag before comparing leaves the bar free to carry other style bits; the
    // status bar check below does the same.
    EXPECT_EQ(pTool->m_dwStyle & CBRS_TOP, CBRS_TOP);
    EXPECT_EQ(pTool->m_nBitmap, IDR_MAINFRAME);
    EXPECT_EQ(pTool->m_buttons,
              (std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_EDIT_CUT,
                                 ID_EDIT_COPY, ID_EDIT_PASTE, ID_SEPARATOR, ID_FILE_PRINT, ID_APP_ABOUT}));

    const CHeadlessBar* pStatus = Host()->GetBar(AFX_IDW_STATUS_BAR);
    ASSERT_NE(pStatus, nullptr);
    EXPECT_TRUE(pStatus->m_bVisible);
    EXPECT_EQ(pStatus->m_dwStyle & CBRS_BOTTOM, CBRS_BOTTOM);
    // Expected panes in display order. The width text is the sample a pane is sized for, not what
    // it shows: the line pane has eight zeros here yet reads "00000001" once updated. The first
    // pane alone stretches.
    const struct {
        UINT nID;
        const char* width;
        BOOL bStretch;
    } panes[] = {{ID_SEPARATOR, "", TRUE},
                 {ID_INDICATOR_CAPS, "CAP", FALSE},
                 {ID_INDICATOR_NUM, "NUM", FALSE},
                 {ID_INDICATOR_SCRL, "SCRL", FALSE},
                 {ID_INDICATOR_LINE, "00000000", FALSE},
                 {ID_INDICATOR_ENCODING, "Proprietary LF", FALSE}};
    // The counts must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(pStatus->m_panes.size(), std::size(panes));
    for (size_t i = 0; i < std::size(panes); i++) {
        EXPECT_EQ(pStatus->m_panes[i].nID, panes[i].nID) << i;
        EXPECT_EQ(pStatus->m_panes[i].strWidthText, panes[i].width) << i;
        EXPECT_EQ(pStatus->m_panes[i].bStretch, panes[i].bStretch) << i;
    }
    // After the update handlers: idle message, lock keys off, line 1.
    EXPECT_EQ(Pane(0), "Ready");
    EXPECT_EQ(Pane(1), "");
    EXPECT_EQ(Pane(2), "");
    EXPECT_EQ(Pane(3), "");
    EXPECT_EQ(Pane(4), "00000001");
    EXPECT_EQ(Pane(5), "Latin-1");
}

TEST_F(StartTest, ToolbarButtonsFollowTheirUpdateHandlers) {
    Start();
    // Looks the bar up anew and reads its state on every call, so the same lambda serves before
    // and after the selection. The index counts from 0 and includes separators: New, Open and Save
    // are 0 to 2, a separator is 3, so Cut is 4 and Copy is 5.
    auto buttonEnabled = [&](int nIndex) {
        return Host()->GetBar(AFX_IDW_TOOLBAR)->m_buttonStates[size_t(nIndex)].m_bEnabled;
    };
    // Cut and Copy (positions 5 and 6) need a selection.
    EXPECT_TRUE(buttonEnabled(0));
    EXPECT_FALSE(buttonEnabled(4));
    EXPECT_FALSE(buttonEnabled(5));
    Doc()->InsertText("text");
    ASSERT_TRUE(Frame()->RunCommand(ID_SELECTALL));
    // Button states change in the idle pass, not when the command runs, so it has to come before
    // the next reading.
    Idle();
    EXPECT_TRUE(buttonEnabled(4));
    EXPECT_TRUE(buttonEnabled(5));
}

TEST_F(StartTest, StandardSettingsAreReadAtStartAndWrittenBackAtExit) {
    // The folder and the file must both be in place before Start(), which is when the settings are
    // read.
    std::filesystem::create_directories(ConfigFolder());
    const std::string ini = "[Recent File List]\nFile1=/letters/b.txt\nFile2=/letters/a.txt\n\n"
                            "[Settings]\nPreviewPages=2\n";
    WriteBytes(IniPath(), ini);
    Start();
    EXPECT_EQ(m_app->m_nNumPreviewPages, 2);
    ASSERT_EQ(m_app->GetRecentFileList()->GetCount(), 2);
    EXPECT_EQ((*m_app->GetRecentFileList())[0], "/letters/b.txt");
    EXPECT_EQ(Host()->m_recentFiles.size(), 2u);
    Finish();
    // Nothing changed during the run, so the write must give back the same bytes: the same section
    // order, blank line and file order.
    EXPECT_EQ(ReadBytes(IniPath()), ini);

    // A preview page count of 0 (never chosen) is not written.
    std::filesystem::remove(IniPath());
    // Drops the finished application so that the next Start() begins without its page count and
    // recent files. With the settings file removed as well, what is read at the end can come from
    // the second run alone.
    m_app.reset();
    Start();
    EXPECT_EQ(m_app->m_nNumPreviewPages, 0);
    m_app->AddToRecentFileList("/letters/c.txt");
    Finish();
    // Comparing the whole file also proves that no empty [Settings] section is left behind.
    EXPECT_EQ(ReadBytes(IniPath()), "[Recent File List]\nFile1=/letters/c.txt\n");
}

TEST_F(StartTest, ShowsTheFrameAsTheProgramWasStarted) {
    // Has to be set before Start(), because the frame is shown during it.
    m_appPlatform.m_nCmdShow = SW_SHOWMAXIMIZED;
    Start();
    EXPECT_EQ(Host()->m_showCommands, std::vector<int>{SW_SHOWMAXIMIZED});
}

TEST_F(StartTest, LockKeyPanesShowTheirTextWhileTheKeyIsOn) {
    Start();
    Host()->m_bLockKeys[LOCK_CAPS] = true;
    Host()->m_bLockKeys[LOCK_SCROLL] = true;
    Idle();
    EXPECT_EQ(Pane(1), "CAP");
    EXPECT_EQ(Pane(2), "");
    EXPECT_EQ(Pane(3), "SCRL");
    // Scroll Lock is left on while the other two swap, which shows that each pane follows its own
    // key.
    Host()->m_bLockKeys[LOCK_CAPS] = false;
    Host()->m_bLockKeys[LOCK_NUM] = true;
    Idle();
    EXPECT_EQ(Pane(1), "");
    EXPECT_EQ(Pane(2), "NUM");
    EXPECT_EQ(Pane(3), "SCRL");
}

TEST_F(StartTest, LinePaneFollowsTheCaretLineAndSaturates) {
    Start();
    // Typing eleven line breaks puts the caret on the twelfth line.
    Doc()->InsertChars('\n', 11);
    Idle();
    EXPECT_EQ(Pane(4), "00000012");
    // Empties the text again, which takes the caret back to the first line.
    Doc()->DeleteTo(0);
    Idle();
    EXPECT_EQ(Pane(4), "00000001");

    // Line numbers the pane cannot show in eight digits. Only the indicator
    // reads the counter here; it is put back before the document is used.
    const struct {
        // Counted from 0, while the pane counts from 1: 99999998 is shown as 99999999, the last
        // number that fits. One more would need nine digits, so the pane stays at 99999999. For
        // 0xFFFFFFFF, adding 1 in 32 bits would wrap to 0, so the limit must hold there too.
        DWORD dwCaretLine;
        const char* shown;
    } cases[] = {
        {99999997, "99999998"},
        {99999998, "99999999"},
        {99999999, "99999999"},
        {123456789, "99999999"},
        {0xFFFFFFFF, "99999999"},
    };
    for (const auto& c : cases) {
        Doc()->m_dwCaretLine = c.dwCaretLine;
        Idle();
        EXPECT_EQ(Pane(4), c.shown) << c.dwCaretLine;
    }
    Doc()->m_dwCaretLine = 0;
}

TEST_F(StartTest, AFrameWhoseBarsCannotBeMadeFailsTheStart) {
    const struct {
        // A pointer to the platform's failure switch, so that each row makes one step of building
        // the frame fail and shares the checks below.
        bool CHeadlessAppPlatform::*pFail;
        const char* what;
    } cases[] = {
        {&CHeadlessAppPlatform::m_bFailToolBar, "toolbar"},
        {&CHeadlessAppPlatform::m_bFailStatusBar, "status bar"},
        {&CHeadlessAppPlatform::m_bFailLoadFrame, "menu and icon"},
        {&CHeadlessAppPlatform::m_bFailCreateFrame, "window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new platform for each row keeps the switch of an earlier row from staying on. It is
        // declared before the application and so outlives it.
        CHeadlessAppPlatform platform;
        platform.*c.pFail = true;
        // Forgets the boxes of earlier rows, so that the count of one below belongs to this row.
        m_platform.m_app.Clear();
        CVelloraApp app;
        // The exit code is 0 here just as after a normal run, so the failure has to be seen in the
        // missing window, the idle count and the message box.
        EXPECT_EQ(AfxWinMain(app, platform), 0);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        EXPECT_EQ(platform.GetFrame(), nullptr);
        EXPECT_EQ(platform.m_nIdleCalls, 0);  // no message loop without a window
        ASSERT_EQ(m_platform.m_app.m_messageBoxes.size(), 1u);
        EXPECT_EQ(m_platform.m_app.m_messageBoxes[0].text, "Failed to create empty document.");
        EXPECT_EQ(m_platform.m_app.m_messageBoxes[0].caption, "Vellora Windows Application");
    }
}

TEST_F(StartTest, TheProgramRunsUntilExitAndWritesItsSettings) {
    // A whole run: start, the user opens a file and exits.
    std::string file = m_dir / "letter.txt";
    WriteBytes(file, "Dear reader\r\n");
    // The file name and the commands are queued beforehand because AfxWinMain returns only after
    // the message loop has ended.
    m_platform.m_dialogs.QueueFileName(file);
    m_appPlatform.PostCommand(ID_FILE_OPEN);
    m_appPlatform.PostCommand(ID_APP_EXIT);
    m_appPlatform.PostCommand(ID_FILE_NEW);  // never runs: the loop has ended
    {
        CVelloraApp app;
        EXPECT_EQ(AfxWinMain(app, m_appPlatform), 0);
        EXPECT_TRUE(m_appPlatform.m_bQuit);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        EXPECT_EQ(m_appPlatform.GetFrame(), nullptr);
        EXPECT_GE(m_appPlatform.m_nIdleCalls, 2);
    }
    std::optional<std::string> ini = ReadBytes(IniPath());
    ASSERT_TRUE(ini);
    // The opened file is the sole entry, and there is no [Settings] section because no preview
    // page count was chosen.
    EXPECT_EQ(*ini, "[Recent File List]\nFile1=" + file + "\n");
}

TEST_F(StartTest, TheNameIsTheCurrentApplicationsWhileItLives) {
    const std::string framework = "Vellora Windows Application";
    EXPECT_EQ(AfxGetAppName(), framework);
    {
        // Constructing an application leaves the name alone; InitApplication makes it the current
        // one. The nested blocks end the inner object first, so the name steps back from inner to
        // outer to the framework's own.
        CWinApp outer("Outer Name");
        EXPECT_EQ(AfxGetAppName(), framework);  // named when it starts
        outer.InitApplication(&m_appPlatform);
        EXPECT_EQ(AfxGetAppName(), "Outer Name");
        {
            CWinApp inner("Inner Name");
            inner.InitApplication(&m_appPlatform);
            EXPECT_EQ(AfxGetAppName(), "Inner Name");
        }
        // Gone with the inner object, which wrote nothing back.
        EXPECT_EQ(AfxGetAppName(), "Outer Name");
    }
    EXPECT_EQ(AfxGetAppName(), framework);
}
