// What a desktop user meets on the first day, through the whole headless
// application: the file named on the command line, a file dropped on the
// window, the warning before saving over a file another program changed,
// the encoding pane, and Detect / Detect on Open kept in the settings file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/command_line.h"
#include "app_fixture.h"
#include "framework/base/cmd_target.h"
#include "framework/docview/app_host.h"
#include "framework/text/dbcs.h"
#include "framework/window/clipboard.h"
#include "framework/headless/recording_app_host.h"
#include "framework/window/messages.h"
#include "framework/window/wheel.h"
#include "view/vellora_view.h"
#include "res/resource.h"

namespace {

// Two sentences of a Japanese mail in Shift JIS.
constexpr const char* kSjisMail =
    "\x82\xa2\x82\xc2\x82\xe0\x82\xa8\x90\xa2\x98\x62\x82\xc9\x82\xc8\x82\xc1\x82\xc4\x82\xa8\x82\xe8\x82\xdc"
    "\x82\xb7\x81\x42\x90\xe6\x93\xfa\x82\xa8\x91\x97\x82\xe8\x82\xa2\x82\xbd\x82\xbe\x82\xa2\x82\xbd\x8c\xa9"
    "\x90\xcf\x8f\x91\x82\xf0\x8e\xd0\x93\xe0\x82\xc5\x8c\x9f\x93\xa2\x82\xa2\x82\xbd\x82\xb5\x82\xdc\x82\xb5"
    "\x82\xbd\x81\x42\n";

class FeaturesTest : public AppFixture {
protected:
    CRecordingAppHost& Boxes() { return m_platform.m_app; }
    std::string Caption() const { return Host()->m_strCaption; }
    CVelloraView* View() const { return dynamic_cast<CVelloraView*>(Frame()->GetActiveView()); }
    std::string NewFile(const std::string& name, const std::string& bytes) {
        std::string path = m_dir / name;
        WriteBytes(path, bytes);
        return path;
    }
};

TEST(CommandLine, TakesOnlyItsOwnOptionsAndEndsThemAtDoubleDash) {
    auto parse = [](std::vector<const char*> args) {
        args.insert(args.begin(), "vellora");
        return ParseCommandLine(int(args.size()), args.data());
    };
    EXPECT_EQ(parse({}).m_action, CCommandLine::RUN);
    EXPECT_EQ(parse({}).m_strFile, "");
    EXPECT_EQ(parse({"mail.txt"}).m_strFile, "mail.txt");
    EXPECT_EQ(parse({"--help"}).m_action, CCommandLine::HELP);
    EXPECT_EQ(parse({"-h"}).m_action, CCommandLine::HELP);
    EXPECT_EQ(parse({"--version"}).m_action, CCommandLine::VERSION);
    EXPECT_EQ(parse({"mail.txt", "--version"}).m_action, CCommandLine::VERSION);

    // Qt's own options are not the editor's: they are refused, not passed on.
    const CCommandLine reverse = parse({"-reverse"});
    EXPECT_EQ(reverse.m_action, CCommandLine::FAILED);
    EXPECT_EQ(reverse.m_strError, "unknown option '-reverse'");
    // After "--" every argument is a file, dashes and all.
    const CCommandLine file = parse({"--", "-reverse"});
    EXPECT_EQ(file.m_action, CCommandLine::RUN);
    EXPECT_EQ(file.m_strFile, "-reverse");
    EXPECT_TRUE(file.m_qtArgs.empty());
    EXPECT_EQ(parse({"--", "--help"}).m_strFile, "--help");
    EXPECT_EQ(parse({"-"}).m_strFile, "-");

    // The platform options reach Qt in Qt's spelling, and nothing else does.
    const CCommandLine platform = parse({"--platform", "xcb", "--display=:5", "a.txt", "b.txt"});
    EXPECT_EQ(platform.m_qtArgs, (std::vector<std::string>{"-platform", "xcb", "-display", ":5"}));
    EXPECT_EQ(platform.m_strFile, "a.txt");
    EXPECT_EQ(platform.m_ignored, (std::vector<std::string>{"b.txt"}));
    EXPECT_EQ(parse({"--platform"}).m_action, CCommandLine::FAILED);

    EXPECT_NE(CommandLineHelp().find("usage: vellora [OPTION]... [FILE]"), std::string::npos);
    EXPECT_EQ(CommandLineVersion(), "vellora 1.0.001\n");
}

TEST_F(FeaturesTest, TheFileOnTheCommandLineOpensAsFileOpenOpensIt) {
    const std::string path = NewFile("mail.txt", "Dear Sir,\r\nthanks.\r\n");
    Start(path);
    EXPECT_EQ(DocText(), "Dear Sir,\nthanks.\n");
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Caption(), "CJK Vellora - mail.txt");
    EXPECT_TRUE(Boxes().m_messageBoxes.empty());
}

TEST_F(FeaturesTest, ARelativeNameOpensFromTheCurrentFolder) {
    NewFile("-reverse", "dash");
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.Path());
    Start("-reverse");
    std::filesystem::current_path(old);
    EXPECT_EQ(DocText(), "dash");
    EXPECT_EQ(Doc()->GetPathName(), m_dir / "-reverse");
}

TEST_F(FeaturesTest, ANameThatDoesNotExistYetIsAnEmptyDocumentOfThatName) {
    const std::string path = m_dir / "new mail.txt";
    Start(path);
    EXPECT_EQ(DocText(), "");
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_EQ(Caption(), "CJK Vellora - new mail.txt");
    EXPECT_TRUE(Boxes().m_messageBoxes.empty());
    // Save writes it there without asking for a name.
    Doc()->InsertText("hello\n");
    Command(ID_FILE_SAVE);
    EXPECT_EQ(ReadBytes(path), "hello\r\n");
    EXPECT_TRUE(m_platform.m_dialogs.m_fileCalls.empty());
}

TEST_F(FeaturesTest, AFileThatCannotBeOpenedIsReportedAndLeavesAnUntitledDocument) {
    // A folder: no user, root included, opens it as a text.
    const std::string path = m_dir / "a folder";
    std::filesystem::create_directory(path);
    Start(path);
    ASSERT_EQ(Boxes().m_messageBoxes.size(), 1u);
    EXPECT_EQ(Boxes().m_messageBoxes[0].text.rfind(path, 0), 0u) << Boxes().m_messageBoxes[0].text;
    EXPECT_EQ(DocText(), "");
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_EQ(Caption(), "CJK Vellora - untitled");
    ASSERT_NE(Frame(), nullptr) << "the program keeps running";
}

TEST_F(FeaturesTest, AFileDroppedOnTheWindowOpensAfterTheSavePrompt) {
    Start();
    const std::string path = NewFile("dropped.txt", "from the file manager");
    Doc()->InsertText("unsaved");
    // Cancel at the prompt: nothing is opened.
    Boxes().QueueAnswer(IDCANCEL);
    Frame()->OnDropFiles({path});
    ASSERT_EQ(Boxes().m_messageBoxes.size(), 1u);
    EXPECT_EQ(Boxes().m_messageBoxes[0].text, "Save Changes to untitled?");
    EXPECT_EQ(DocText(), "unsaved");
    // No: the dropped file replaces the text.
    Boxes().QueueAnswer(IDNO);
    Frame()->OnDropFiles({path, m_dir / "second.txt"});
    EXPECT_EQ(DocText(), "from the file manager");
    EXPECT_EQ(Doc()->GetPathName(), path);
}

TEST_F(FeaturesTest, SaveAsksBeforeWritingOverAFileChangedByAnotherProgram) {
    const std::string path = NewFile("shared.txt", "first\r\n");
    Start(path);
    Doc()->InsertText("mine ");
    // Saving what the editor itself wrote asks nothing.
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(Boxes().m_messageBoxes.empty());
    EXPECT_EQ(ReadBytes(path), "mine first\r\n");

    // Another program writes the file (a new size and time).
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    WriteBytes(path, "theirs, longer\r\n");
    Doc()->InsertText("again ");
    Boxes().QueueAnswer(IDNO);
    Command(ID_FILE_SAVE);
    ASSERT_EQ(Boxes().m_messageBoxes.size(), 1u);
    EXPECT_EQ(Boxes().m_messageBoxes[0].text,
              path + " has been changed by another program since it was opened. Save over it anyway?");
    EXPECT_EQ(Boxes().m_messageBoxes[0].type & 0x0F, MB_YESNO);
    EXPECT_EQ(ReadBytes(path), "theirs, longer\r\n") << "No keeps the other program's file";
    EXPECT_TRUE(Doc()->IsModified()) << "and the text";
    EXPECT_EQ(DocText(), "mine again first\n");

    // Yes saves, and from then on the file is the editor's again.
    Boxes().QueueAnswer(IDYES);
    Command(ID_FILE_SAVE);
    EXPECT_EQ(ReadBytes(path), "mine again first\r\n");
    EXPECT_FALSE(Doc()->IsModified());
    Doc()->InsertText("x");
    Command(ID_FILE_SAVE);
    EXPECT_EQ(Boxes().m_messageBoxes.size(), 2u);

    // A file replaced by another of the same size and time is a change too
    // (another inode: an editor that saved by renaming).
    const std::string other = NewFile("other.txt", "mine again xfirst\r\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    std::filesystem::last_write_time(other, std::filesystem::last_write_time(path));
    std::filesystem::rename(other, path);
    Doc()->InsertText("y");
    Boxes().QueueAnswer(IDNO);
    Command(ID_FILE_SAVE);
    EXPECT_EQ(Boxes().m_messageBoxes.size(), 3u);
}

// Another program rewrites the file in place (same inode) with as many
// bytes, within the second the editor saw: only the nanoseconds of the
// modification time tell.
TEST_F(FeaturesTest, ARewriteInPlaceWithinTheSameSecondIsAChange) {
    const std::string path = NewFile("shared.txt", "mine\r\n");
    Start(path);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f << "ours\r\n";
    }
    const timespec sameSecond[2] = {
        {0, UTIME_OMIT},
        {before.st_mtim.tv_sec, before.st_mtim.tv_nsec == 500 ? 501 : 500}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), sameSecond, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    if (after.st_mtim.tv_nsec == before.st_mtim.tv_nsec)
        GTEST_SKIP() << "the file system keeps no nanoseconds";

    Doc()->InsertText("x");
    Boxes().QueueAnswer(IDNO);
    Command(ID_FILE_SAVE);
    ASSERT_EQ(Boxes().m_messageBoxes.size(), 1u);
    EXPECT_EQ(Boxes().m_messageBoxes[0].text,
              path + " has been changed by another program since it was opened. Save over it anyway?");
    EXPECT_EQ(ReadBytes(path), "ours\r\n");
}

// Save As names another file: whatever that file's history, the question
// is only about the file the text came from.
TEST_F(FeaturesTest, SaveAsOntoAnotherExistingFileAsksNothing) {
    const std::string path = NewFile("mine.txt", "mine\r\n");
    const std::string other = NewFile("other.txt", "theirs, longer\r\n");
    Start(path);
    Doc()->InsertText("x");
    m_platform.m_dialogs.QueueFileName(other);
    Boxes().QueueAnswer(IDNO);
    Command(ID_FILE_SAVE_AS);
    EXPECT_TRUE(Boxes().m_messageBoxes.empty());
    EXPECT_EQ(ReadBytes(other), "xmine\r\n");
    EXPECT_EQ(ReadBytes(path), "mine\r\n");
    EXPECT_EQ(Doc()->GetPathName(), other);
    EXPECT_FALSE(Doc()->IsModified());
    // From then on the file saved is the one checked.
    Doc()->InsertText("y");
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(Boxes().m_messageBoxes.empty());
    EXPECT_EQ(ReadBytes(other), "xymine\r\n");
}

TEST_F(FeaturesTest, TheEncodingPaneNamesTheDocumentEncoding) {
    Start();
    const struct {
        UINT nCommand;
        const char* name;
    } rows[] = {{ID_ENC_BIG5, "Big5"},     {ID_ENC_GB, "GB"},  {ID_ENC_SJIS, "Shift JIS"},
                {ID_ENC_KSC, "KSC"},       {ID_ENC_PROPRIETARY, "Proprietary"},
                {ID_ENC_UTF8, "UTF-8"},    {ID_ENC_LATIN1, "Latin-1"}};
    EXPECT_EQ(Pane(5), "Latin-1");
    for (const auto& r : rows) {
        Command(r.nCommand);
        EXPECT_EQ(Pane(5), r.name);
    }
}

// A file of LF line ends is saved with them, and the pane says so until a
// new document, which writes CR LF again.
TEST_F(FeaturesTest, TheEncodingPaneSaysLfForAFileThatKeepsLfLineEnds) {
    const std::string lf = NewFile("lf.txt", "one\ntwo\n"), crlf = NewFile("crlf.txt", "one\r\ntwo\r\n");
    Start();
    Command(ID_ENC_BIG5);
    m_platform.m_dialogs.QueueFileName(lf);
    Command(ID_FILE_OPEN);
    EXPECT_EQ(Pane(5), "Big5 LF");
    m_platform.m_dialogs.QueueFileName(crlf);
    Command(ID_FILE_OPEN);
    EXPECT_EQ(Pane(5), "Big5");
    m_platform.m_dialogs.QueueFileName(lf);
    Command(ID_FILE_OPEN);
    Command(ID_FILE_NEW);
    EXPECT_EQ(Pane(5), "Big5");
}

TEST_F(FeaturesTest, DetectSwitchesToTheMailsEncodingAndPlainAsciiKeepsTheOneInForce) {
    Start();
    Command(ID_ENC_BIG5);
    Doc()->InsertText("plain ASCII text\n");
    Command(ID_ENC_DETECT);
    EXPECT_EQ(Doc()->m_nEncoding, ENC_BIG5);
    Doc()->InsertText(kSjisMail);
    Command(ID_ENC_DETECT);
    EXPECT_EQ(Doc()->m_nEncoding, ENC_SJIS);
    EXPECT_EQ(Pane(5), "Shift JIS");
}

TEST_F(FeaturesTest, DetectOnOpenIsOnAtFirstStartAndTurnedOffStaysOff) {
    const std::string mail = NewFile("mail-sjis.txt", kSjisMail);
    Start();
    m_platform.m_dialogs.QueueFileName(mail);
    Command(ID_FILE_OPEN);
    EXPECT_EQ(Doc()->m_nEncoding, ENC_SJIS) << "on at first start: File Open detects";
    EXPECT_EQ(Pane(5), "Shift JIS LF");  // the mail's lines end in LF alone

    Command(ID_ENC_DETECT_ON_OPEN);
    Command(ID_ENC_LATIN1);
    Finish();
    EXPECT_NE(ReadBytes(IniPath()).value_or("").find("DetectOnOpen=0"), std::string::npos);

    // The next run reads it back: off, File Open leaves the encoding.
    Start();
    CCmdUI ui(ID_ENC_DETECT_ON_OPEN);
    Frame()->UpdateCmdUI(&ui);
    EXPECT_EQ(ui.m_nCheck, 0);
    m_platform.m_dialogs.QueueFileName(mail);
    Command(ID_FILE_OPEN);
    EXPECT_EQ(Doc()->m_nEncoding, ENC_LATIN1) << "off: File Open keeps the encoding";
}

// Another program changes the file while the editor is in the background:
// the window's activation says so at once.
TEST_F(FeaturesTest, ActivationReloadsAnUnchangedTextAndAsksAboutAnEditedOne) {
    const std::string path = NewFile("log.txt", "one\r\ntwo\r\nthree\r\n");
    Start(path);
    View()->GoToLine(1);
    Frame()->OnActivate(TRUE);
    EXPECT_TRUE(Boxes().m_messageBoxes.empty()) << "nothing changed: nothing said";

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    WriteBytes(path, "one\r\nTWO\r\nthree\r\nfour\r\n");
    Frame()->OnActivate(TRUE);
    EXPECT_TRUE(Boxes().m_messageBoxes.empty()) << "no unsaved edits: reloaded without asking";
    EXPECT_EQ(DocText(), "one\nTWO\nthree\nfour\n");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Doc()->m_dwCaretLine, 1u) << "the caret keeps its line";

    // With edits: asked, Keep my text keeps them, and the same change is
    // not asked about again.
    Doc()->InsertText("mine ");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    WriteBytes(path, "theirs\r\n");
    Boxes().QueueAnswer(1);
    Frame()->OnActivate(TRUE);
    ASSERT_EQ(Boxes().m_messageBoxes.size(), 1u);
    EXPECT_EQ(Boxes().m_messageBoxes[0].text,
              path + " has been changed by another program. Reload it, losing your changes, or keep your text?");
    EXPECT_EQ(Boxes().m_messageBoxes[0].buttons, (std::vector<std::string>{"&Reload", "&Keep my text"}));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_NE(DocText().find("mine "), std::string::npos);
    Frame()->OnActivate(TRUE);
    EXPECT_EQ(Boxes().m_messageBoxes.size(), 1u);

    // File > Reload asks too; Reload reads the file in the document's encoding.
    Command(ID_ENC_BIG5);
    Boxes().QueueAnswer(0);
    Command(ID_FILE_RELOAD);
    EXPECT_EQ(DocText(), "theirs\n");
    EXPECT_EQ(Doc()->m_nEncoding, ENC_BIG5) << "the encoding stays: no detection";
    EXPECT_FALSE(Doc()->IsModified());

    // Deleted: said once, and the text stays, modified, so Save writes it.
    std::filesystem::remove(path);
    Frame()->OnActivate(TRUE);
    ASSERT_EQ(Boxes().m_messageBoxes.size(), 3u);
    EXPECT_EQ(Boxes().m_messageBoxes[2].text,
              path + " has been deleted or moved away. Your text stays here; Save writes it again.");
    EXPECT_TRUE(Doc()->IsModified());
    Frame()->OnActivate(TRUE);
    EXPECT_EQ(Boxes().m_messageBoxes.size(), 3u);
    Command(ID_FILE_SAVE);
    EXPECT_EQ(ReadBytes(path), "theirs\r\n");
}

// A box that comes before the first idle pass (the file on the command line
// cannot be opened) has the status bar's real values behind it, not the
// panes' width texts.
class PaneWatchingHost : public CRecordingAppHost {
public:
    std::function<void()> m_onBox;
    int MessageBox(const std::string& text, const std::string& caption, UINT type) override {
        if (m_onBox)
            m_onBox();
        return CRecordingAppHost::MessageBox(text, caption, type);
    }
};

TEST_F(FeaturesTest, TheStatusPanesAreRealWhileAStartUpErrorIsUp) {
    PaneWatchingHost host;
    std::vector<std::string> seen;
    host.m_onBox = [&] {
        for (int i = 1; i <= 5; ++i)
            seen.push_back(Pane(i));
    };
    AfxSetHost(&host);
    Start(m_dir / "");  // a folder: File Open refuses it
    AfxSetHost(&m_platform.m_app);
    ASSERT_EQ(host.m_messageBoxes.size(), 1u);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "", "00000001", "Latin-1"}));
}

TEST_F(FeaturesTest, ReloadIsGreyForAnUntitledDocument) {
    Start();
    CCmdUI ui(ID_FILE_RELOAD);
    Frame()->UpdateCmdUI(&ui);
    EXPECT_FALSE(ui.m_bEnabled);
}

TEST_F(FeaturesTest, GoToMovesTheCaretToTheLineItsNumberNamesAndRefusesOthers) {
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += "line " + std::to_string(i) + "\n";
    Start(NewFile("forty.txt", text));
    auto& dialogs = m_platform.m_dialogs;
    dialogs.QueueAttempt({{IDC_GOTO_LINE, "42"}});  // past the end: refused
    dialogs.QueueAttempt({{IDC_GOTO_LINE, "30"}});
    Command(ID_EDIT_GOTO);
    EXPECT_EQ(dialogs.m_runs.back().m_nIDTemplate, IDD_GOTO);
    EXPECT_EQ(dialogs.m_runs.back().m_initialTexts.at(IDC_GOTO_LINE), "1");
    EXPECT_EQ(dialogs.m_runs.back().m_nAttempts, 2);
    ASSERT_FALSE(Boxes().m_messageBoxes.empty());
    EXPECT_EQ(Boxes().m_messageBoxes[0].text, "Please enter an integer between 1 and 41.");
    EXPECT_EQ(Doc()->m_dwCaretLine, 29u);
    EXPECT_EQ(Pane(4), "00000030");
    const std::string at = DocText().substr(Doc()->m_dwCaret, 8);
    EXPECT_EQ(at, "line 30\n");
    // In view: the top line is at most the caret's, the window reaches it.
    EXPECT_LE(View()->GetTopLine(), 29u);
}

TEST_F(FeaturesTest, ZoomChangesTheScreenFontForTheSessionOnly) {
    Start();
    const int lh = View()->GetLineHeight();
    Command(ID_VIEW_ZOOM_IN);
    Command(ID_VIEW_ZOOM_IN);
    const int larger = View()->GetLineHeight();
    EXPECT_GT(larger, lh);
    Command(ID_VIEW_ZOOM_OUT);
    EXPECT_LT(View()->GetLineHeight(), larger);
    EXPECT_GT(View()->GetLineHeight(), lh);
    Command(ID_VIEW_ZOOM_RESET);
    EXPECT_EQ(View()->GetLineHeight(), lh);
    // Ctrl with the wheel: a notch away from the user is a step larger.
    View()->OnMouseWheel(MK_CONTROL, WHEEL_DELTA, CPoint(0, 0));
    EXPECT_EQ(View()->GetZoom(), 1);
    EXPECT_EQ(View()->GetTopLine(), 0u);
    View()->OnMouseWheel(MK_CONTROL, -2 * WHEEL_DELTA, CPoint(0, 0));
    EXPECT_EQ(View()->GetZoom(), -1);
    Finish();
    EXPECT_EQ(ReadBytes(IniPath()).value_or("").find("Zoom"), std::string::npos) << "not kept";
}

TEST_F(FeaturesTest, TheRightButtonOpensTheEditCommandsAndRunsTheOneChosen) {
    Start();
    Doc()->InsertText("copy me");
    View()->OnEditSelectAll();
    Host()->m_nPopupChoice = ID_EDIT_COPY;
    Host()->GetViewWindow()->ContextMenu(10, 5);
    ASSERT_EQ(Host()->m_popupMenus.size(), 1u);
    EXPECT_EQ(Host()->m_popupMenus[0], (std::vector<UINT>{ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_EDIT_CUT, ID_EDIT_COPY,
                                                          ID_EDIT_PASTE, 0, ID_SELECTALL}));
    // Their states as the update handlers set them: nothing to redo.
    EXPECT_EQ(Host()->m_popupEnabled[0], (std::vector<bool>{true, false, false, true, true, false, false, true}));
    EXPECT_EQ(m_platform.m_clipboard.GetBytes(CF_TEXT), std::string("copy me", 8));
    EXPECT_TRUE(View()->m_bSelection) << "a click inside the selection keeps it";
}

}  // namespace
