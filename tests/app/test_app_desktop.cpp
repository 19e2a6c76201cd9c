// What a desktop user meets on the first day, through the whole headless
// application: the file named on the command line, a file dropped on the
// window, the warning before saving over a file another program changed,
// the encoding pane, and Detect / Detect on Open kept in the settings file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/command_line.h"
#include "app_fixture.h"
#include "framework/cmd_target.h"
#include "framework/dbcs.h"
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

TEST_F(FeaturesTest, DetectOnOpenIsOffByDefaultAndKeptInTheSettingsFile) {
    const std::string mail = NewFile("mail-sjis.txt", kSjisMail);
    Start();
    m_platform.m_dialogs.QueueFileName(mail);
    Command(ID_FILE_OPEN);
    EXPECT_EQ(Doc()->m_nEncoding, ENC_LATIN1) << "off: File Open keeps the encoding";

    Command(ID_ENC_DETECT_ON_OPEN);
    Finish();
    EXPECT_NE(ReadBytes(IniPath()).value_or("").find("DetectOnOpen=1"), std::string::npos);

    // The next run reads it back and detects on every open.
    Start();
    CCmdUI ui(ID_ENC_DETECT_ON_OPEN);
    Frame()->UpdateCmdUI(&ui);
    EXPECT_EQ(ui.m_nCheck, 1);
    m_platform.m_dialogs.QueueFileName(mail);
    Command(ID_FILE_OPEN);
    EXPECT_EQ(Doc()->m_nEncoding, ENC_SJIS);
    EXPECT_EQ(Pane(5), "Shift JIS");
}

}  // namespace
