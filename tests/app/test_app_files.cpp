// File New, Open, Save and Save As through the scripted file prompt with
// real files, "Save Changes to %1?" with each answer, and the recent-file
// list kept in the settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "framework/docview/common_dialogs.h"
#include "res/resource.h"

namespace {

class FilesTest : public AppFixture {
protected:
    void SetUp() override { Start(); }

    // Types text at the caret: the document becomes modified.
    void Type(const char* text) {
        Doc()->InsertText(text);
        ASSERT_TRUE(Doc()->IsModified());
    }
    std::string Caption() const { return Host()->m_strCaption; }
    std::string NewFile(const std::string& name, const std::string& bytes) {
        std::string path = m_dir / name;
        WriteBytes(path, bytes);
        return path;
    }
    CRecordingAppHost& Boxes() { return m_platform.m_app; }
};

}  // namespace

TEST_F(FilesTest, NewOnAModifiedDocumentAsksWhetherToSave) {
    const struct {
        const char* name;
        int nAnswer;
        bool bSaveAsChosen;  // for Yes: a file is chosen in the Save As prompt
        bool bNew;           // the document is emptied
        bool bWritten;       // the text reached the file
    } cases[] = {
        {"Yes", IDYES, true, true, true},
        {"Yes, Save As cancelled", IDYES, false, false, false},
        {"No", IDNO, false, true, false},
        {"Cancel", IDCANCEL, false, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string target = m_dir / ("saved" + std::to_string(n++) + ".txt");
        Command(ID_FILE_NEW);
        Type("abc\n");
        Boxes().Clear();
        Boxes().QueueAnswer(c.nAnswer);
        m_platform.m_dialogs.m_fileCalls.clear();
        if (c.bSaveAsChosen)
            m_platform.m_dialogs.QueueFileName(target);

        EXPECT_TRUE(Command(ID_FILE_NEW));

        ASSERT_EQ(Boxes().m_messageBoxes.size(), 1u);
        EXPECT_EQ(Boxes().m_messageBoxes[0].text, "Save Changes to untitled?");
        EXPECT_EQ(Boxes().m_messageBoxes[0].caption, "Vellora Windows Application");
        EXPECT_EQ(Boxes().m_messageBoxes[0].type & 0x0F, MB_YESNOCANCEL);
        // Yes on a document without a file asks for one.
        ASSERT_EQ(m_platform.m_dialogs.m_fileCalls.size(), c.nAnswer == IDYES ? 1u : 0u);
        if (c.nAnswer == IDYES) {
            const CFilePromptCall& call = m_platform.m_dialogs.m_fileCalls[0];
            EXPECT_EQ(call.m_title, "File Save As");
            EXPECT_EQ(call.m_initialName, "untitled");
            EXPECT_FALSE(call.m_bOpen);
            EXPECT_TRUE(call.m_dwFlags & OFN_OVERWRITEPROMPT);
        }
        EXPECT_EQ(DocText(), c.bNew ? "" : "abc\n");
        EXPECT_EQ(Doc()->IsModified(), c.bNew ? FALSE : TRUE);
        EXPECT_EQ(Doc()->GetTitle(), "untitled");
        EXPECT_EQ(Doc()->GetPathName(), "");
        EXPECT_EQ(Caption(), "CJK Vellora - untitled");
        EXPECT_EQ(ReadBytes(target), c.bWritten ? std::optional<std::string>("abc\r\n") : std::nullopt);
    }
    // A document with a file is named by its path, and Yes saves there.
    std::string path = NewFile("named.txt", "x");
    Boxes().QueueAnswer(IDNO);  // the last case left the document modified
    m_platform.m_dialogs.QueueFileName(path);
    Command(ID_FILE_OPEN);
    Type("y");
    Boxes().Clear();
    Boxes().QueueAnswer(IDYES);
    Command(ID_FILE_NEW);
    ASSERT_EQ(Boxes().m_messageBoxes.size(), 1u);
    EXPECT_EQ(Boxes().m_messageBoxes[0].text, "Save Changes to " + path + "?");
    EXPECT_EQ(ReadBytes(path), "yx");
    EXPECT_EQ(DocText(), "");
}

TEST_F(FilesTest, OpenSaveAndSaveAsThroughTheFilePrompt) {
    std::string a = NewFile("a.txt", "one\r\ntwo");
    m_platform.m_dialogs.QueueFileName(a);
    ASSERT_TRUE(Command(ID_FILE_OPEN));
    ASSERT_EQ(m_platform.m_dialogs.m_fileCalls.size(), 1u);
    EXPECT_EQ(m_platform.m_dialogs.m_fileCalls[0].m_title, "File Open");
    EXPECT_EQ(m_platform.m_dialogs.m_fileCalls[0].m_initialName, "");
    EXPECT_TRUE(m_platform.m_dialogs.m_fileCalls[0].m_bOpen);
    EXPECT_TRUE(m_platform.m_dialogs.m_fileCalls[0].m_dwFlags & OFN_FILEMUSTEXIST);
    EXPECT_EQ(DocText(), "one\ntwo");
    EXPECT_EQ(Doc()->GetPathName(), a);
    EXPECT_EQ(Doc()->GetTitle(), "a.txt");
    EXPECT_EQ(Caption(), "CJK Vellora - a.txt");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Pane(4), "00000001");

    // Save writes to the document's file without asking.
    Type("X");
    ASSERT_TRUE(Command(ID_FILE_SAVE));
    EXPECT_EQ(m_platform.m_dialogs.m_fileCalls.size(), 1u);
    EXPECT_EQ(ReadBytes(a), "Xone\r\ntwo");
    EXPECT_FALSE(Doc()->IsModified());

    // Save As starts on the document's path and takes the new name.
    std::string b = m_dir / "b.txt";
    m_platform.m_dialogs.QueueFileName(b);
    Type("Y");
    ASSERT_TRUE(Command(ID_FILE_SAVE_AS));
    ASSERT_EQ(m_platform.m_dialogs.m_fileCalls.size(), 2u);
    EXPECT_EQ(m_platform.m_dialogs.m_fileCalls[1].m_title, "File Save As");
    EXPECT_EQ(m_platform.m_dialogs.m_fileCalls[1].m_initialName, a);
    EXPECT_EQ(ReadBytes(b), "XYone\r\ntwo");
    EXPECT_EQ(ReadBytes(a), "Xone\r\ntwo");
    EXPECT_EQ(Doc()->GetPathName(), b);
    EXPECT_EQ(Caption(), "CJK Vellora - b.txt");
    EXPECT_EQ(RecentFiles(), (std::vector<std::string>{b, a}));

    // Save As cancelled writes nothing and keeps the name.
    Type("Z");
    ASSERT_TRUE(Command(ID_FILE_SAVE_AS));
    EXPECT_EQ(ReadBytes(b), "XYone\r\ntwo");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetPathName(), b);

    // A new document's first Save asks for a name.
    Boxes().QueueAnswer(IDNO);
    Command(ID_FILE_NEW);
    Type("new");
    std::string c = m_dir / "c.txt";
    m_platform.m_dialogs.QueueFileName(c);
    ASSERT_TRUE(Command(ID_FILE_SAVE));
    EXPECT_EQ(m_platform.m_dialogs.m_fileCalls.back().m_title, "File Save As");
    EXPECT_EQ(ReadBytes(c), "new");
    EXPECT_EQ(Caption(), "CJK Vellora - c.txt");
}

TEST_F(FilesTest, AFailedOpenKeepsTheDocumentAndAFailedSaveKeepsItModified) {
    Type("keep");
    std::string missing = m_dir / "missing.txt";
    Boxes().QueueAnswer(IDNO);
    m_platform.m_dialogs.QueueFileName(missing);
    Command(ID_FILE_OPEN);
    ASSERT_EQ(Boxes().m_messageBoxes.size(), 2u);
    EXPECT_EQ(Boxes().m_messageBoxes[1].text,
              missing + "\nCannot find this file.\nPlease verify that the correct path and file name are given.");
    EXPECT_EQ(DocText(), "keep");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Caption(), "CJK Vellora - untitled");
    EXPECT_TRUE(RecentFiles().empty());

    // Saving into a folder that does not exist fails and changes nothing.
    Boxes().Clear();
    m_platform.m_dialogs.QueueFileName(m_dir / "no/such/folder.txt");
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(Boxes().m_messageBoxes.size(), 1u);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_TRUE(RecentFiles().empty());
}

TEST_F(FilesTest, RecentFileListKeepsFourMostRecentFirstAcrossRuns) {
    std::vector<std::string> files;
    for (int i = 1; i <= 5; i++) {
        files.push_back(NewFile("f" + std::to_string(i) + ".txt", "file " + std::to_string(i)));
        m_platform.m_dialogs.QueueFileName(files.back());
        Command(ID_FILE_OPEN);
    }
    EXPECT_EQ(RecentFiles(), (std::vector<std::string>{files[4], files[3], files[2], files[1]}));
    // The File menu shows them, numbered, each opening its file.
    ASSERT_EQ(Host()->m_recentFiles.size(), 4u);
    EXPECT_EQ(Host()->m_nRecentFirst, ID_FILE_MRU_FILE1);
    EXPECT_EQ(Host()->m_recentFiles, m_app->GetRecentFileMenuTexts());
    for (int i = 0; i < 4; i++) {
        const std::string& text = Host()->m_recentFiles[size_t(i)];
        EXPECT_EQ(text.substr(0, 3), "&" + std::to_string(i + 1) + " ") << text;
        EXPECT_EQ(text.substr(text.size() - 6), "f" + std::to_string(5 - i) + ".txt") << text;
    }
    Host()->OpenMenu({ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4});
    EXPECT_TRUE(Host()->GetMenuItem(ID_FILE_MRU_FILE4)->m_bEnabled);

    // Opening the third entry (f3) moves it to the front.
    ASSERT_TRUE(Command(ID_FILE_MRU_FILE3));
    EXPECT_EQ(DocText(), "file 3");
    EXPECT_EQ(RecentFiles(), (std::vector<std::string>{files[2], files[4], files[3], files[1]}));

    // An entry whose file has gone fails to open and leaves the list.
    std::filesystem::remove(files[3]);
    Boxes().Clear();
    Command(ID_FILE_MRU_FILE3);
    EXPECT_EQ(Boxes().m_messageBoxes.size(), 1u);
    EXPECT_EQ(DocText(), "file 3");
    EXPECT_EQ(RecentFiles(), (std::vector<std::string>{files[2], files[4], files[1]}));
    // Cancelling the question about a modified document keeps the entry.
    Type("edit ");
    Boxes().QueueAnswer(IDCANCEL);
    Command(ID_FILE_MRU_FILE3);
    EXPECT_EQ(RecentFiles(), (std::vector<std::string>{files[2], files[4], files[1]}));
    Boxes().QueueAnswer(IDNO);
    Command(ID_FILE_MRU_FILE2);
    EXPECT_EQ(DocText(), "file 5");

    Finish();
    EXPECT_EQ(ReadBytes(IniPath()), "[Recent File List]\nFile1=" + files[4] + "\nFile2=" + files[2] +
                                        "\nFile3=" + files[1] + "\n");

    // The next run reads the list back.
    m_app.reset();
    Start();
    EXPECT_EQ(RecentFiles(), (std::vector<std::string>{files[4], files[2], files[1]}));
    EXPECT_EQ(Host()->m_recentFiles.size(), 3u);
    Host()->OpenMenu({ID_FILE_MRU_FILE4});
    EXPECT_FALSE(Host()->GetMenuItem(ID_FILE_MRU_FILE4)->m_bEnabled);
}

TEST_F(FilesTest, ExitAsksToSaveAndCancelKeepsTheProgramRunning) {
    Type("unsaved");
    Boxes().QueueAnswer(IDCANCEL);
    Command(ID_APP_EXIT);
    ASSERT_EQ(Boxes().m_messageBoxes.size(), 1u);
    EXPECT_EQ(Boxes().m_messageBoxes[0].text, "Save Changes to untitled?");
    EXPECT_NE(Frame(), nullptr);
    EXPECT_FALSE(m_appPlatform.m_bQuit);

    Boxes().QueueAnswer(IDNO);
    Command(ID_APP_EXIT);
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_EQ(Host(), nullptr);
    EXPECT_TRUE(m_appPlatform.m_bQuit);
}

TEST_F(FilesTest, CaptionFollowsATitleSetByACommand) {
    // As UUDECODE Document does with the decoded name.
    Doc()->SetTitle("decoded.bin");
    Idle();
    EXPECT_EQ(Caption(), "CJK Vellora - decoded.bin");
}

// After UUDECODE Document the text is the decoded file's, not the encoded
// mail's: Save asks for a name, offering the decoded one in the mail's
// folder, and a cancelled prompt writes nothing. File New forgets the folder.
TEST_F(FilesTest, SaveAfterUudecodeDocumentAsksAndNeverWritesOverTheEncodedFile) {
    const std::string mail = "begin 644 /etc/letter.txt\n"
                             "39&5A<B!A;&P-\"G-E92!Y;W4-\"@``\n`\nend\n";
    std::string path = NewFile("mail.uue", mail);
    m_platform.m_dialogs.QueueFileName(path);
    ASSERT_TRUE(Command(ID_FILE_OPEN));
    ASSERT_EQ(Doc()->GetPathName(), path);
    ASSERT_TRUE(Command(ID_UUDECODE_DOC));
    Idle();
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_EQ(Caption(), "CJK Vellora - letter.txt");

    m_platform.m_dialogs.m_fileCalls.clear();
    m_platform.m_dialogs.QueueFileCancel();
    Command(ID_FILE_SAVE);
    ASSERT_EQ(m_platform.m_dialogs.m_fileCalls.size(), 1u);
    EXPECT_EQ(m_platform.m_dialogs.m_fileCalls[0].m_title, "File Save As");
    EXPECT_EQ(m_platform.m_dialogs.m_fileCalls[0].m_initialName, m_dir / "letter.txt");
    EXPECT_EQ(ReadBytes(path), mail);
    EXPECT_EQ(Doc()->GetPathName(), "");

    // Saved under the offered name, the document is that file's from then on.
    m_platform.m_dialogs.QueueFileName(m_dir / "letter.txt");
    Command(ID_FILE_SAVE);
    EXPECT_EQ(ReadBytes(m_dir / "letter.txt"), "dear all\r\nsee you\r\n");
    EXPECT_EQ(ReadBytes(path), mail);
    EXPECT_EQ(Doc()->GetPathName(), m_dir / "letter.txt");

    Command(ID_FILE_NEW);
    m_platform.m_dialogs.m_fileCalls.clear();
    m_platform.m_dialogs.QueueFileCancel();
    Command(ID_FILE_SAVE_AS);
    ASSERT_EQ(m_platform.m_dialogs.m_fileCalls.size(), 1u);
    EXPECT_EQ(m_platform.m_dialogs.m_fileCalls[0].m_initialName, "untitled");
}

// A file name holding control characters is shown in the caption on one
// line, with the escapes a message box shows.
TEST_F(FilesTest, TheCaptionShowsANamesControlCharactersEscaped) {
    const std::string path = NewFile("two\nlines\x1b.txt", "text");
    m_platform.m_dialogs.QueueFileName(path);
    ASSERT_TRUE(Command(ID_FILE_OPEN));
    EXPECT_EQ(DocText(), "text");
    EXPECT_EQ(Caption(), "CJK Vellora - two\\nlines\\x1b.txt");
}

// Undo of UUDECODE Document gives the mail its path and caption back, so
// Save writes the mail where it came from without asking; Redo names the
// decoded file again.
TEST_F(FilesTest, UndoOfUudecodeDocumentGivesThePathBack) {
    const std::string mail = "begin 644 /etc/letter.txt\n"
                             "39&5A<B!A;&P-\"G-E92!Y;W4-\"@``\n`\nend\n";
    std::string path = NewFile("mail.uue", mail);
    m_platform.m_dialogs.QueueFileName(path);
    ASSERT_TRUE(Command(ID_FILE_OPEN));
    ASSERT_TRUE(Command(ID_UUDECODE_DOC));
    Idle();
    ASSERT_EQ(Doc()->GetPathName(), "");

    ASSERT_TRUE(Command(ID_EDIT_UNDO));
    Idle();
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_EQ(Caption(), "CJK Vellora - mail.uue");
    EXPECT_FALSE(Doc()->IsModified());
    ASSERT_TRUE(Command(ID_EDIT_REDO));
    Idle();
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_EQ(Caption(), "CJK Vellora - letter.txt");
    ASSERT_TRUE(Command(ID_EDIT_UNDO));
    Idle();
    ASSERT_EQ(Doc()->GetPathName(), path);

    Frame()->GetActiveView()->OnChar('x', 1, 0);  // an edit, so that Save writes
    m_platform.m_dialogs.m_fileCalls.clear();
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(m_platform.m_dialogs.m_fileCalls.empty()) << "Save asked for a name";
    // The undone decode gave back the mail's own line ends too: LF alone,
    // as the file had them (the decoded file's CR LF went with it).
    EXPECT_EQ(ReadBytes(path).value_or(""), "x" + mail);
}

// UUDECODE Document of a text Undo could not keep asks first, in the
// system's words; No leaves the encoded mail.
TEST_F(FilesTest, UudecodeDocumentBeyondWhatUndoKeepsAsksFirst) {
    const std::string mail = "begin 644 /etc/letter.txt\n"
                             "39&5A<B!A;&P-\"G-E92!Y;W4-\"@``\n`\nend\n";
    std::string path = NewFile("mail.uue", mail);
    m_platform.m_dialogs.QueueFileName(path);
    ASSERT_TRUE(Command(ID_FILE_OPEN));
    Doc()->GetUndoHistory().SetLimit(16);
    Doc()->GetUndoHistory().SetSpillFolder("");
    m_platform.m_app.QueueAnswer(IDNO);
    ASSERT_TRUE(Command(ID_UUDECODE_DOC));
    ASSERT_FALSE(m_platform.m_app.m_messageBoxes.empty());
    EXPECT_EQ(m_platform.m_app.m_messageBoxes.back().text,
              "This change is too large to be undone. Make it anyway?");
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_EQ(DocText(), mail);
}
