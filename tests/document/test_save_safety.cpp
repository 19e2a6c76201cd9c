// Saving replaces the file only when the new one is complete: failures are
// made real (a file-size limit, a folder or file that cannot be written, a
// lock held elsewhere) and the old file must stay byte-for-byte whole.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>

#include <csignal>

#include "doc_test_support.h"

namespace {

// The tests save a long modified document over a short old file, or where no file exists, then
// compare the bytes, the mode and the folder listing with what should be there. The listing
// matters as much as the bytes, because a leftover temporary file shows up only there. Failures
// that need a changed process, such as a resource limit or lost privileges, go through
// SaveInChild, which passes the message text back as a string. The other saves run in the test
// process and read the recording host directly.
const char kOld[] = "the old contents\r\nof the file\r\n";

class SaveSafety : public ::testing::Test {
protected:
    void SetUp() override {
        view.SetDocument(&doc);
        std::string text;
        // With CRLF line ends the saved text is 79,890 bytes: 3000 lines of 21 fixed characters
        // and 2 for the line end, plus 10,890 digits. That is far beyond the size limits set
        // below, so a save always hits them partway.
        for (int i = 0; i < 3000; ++i)
            text += "line of the new text " + std::to_string(i) + "\n";
        doc.InsertText(text.c_str());
        // The later checks that a failed save keeps the modified flag and a good one clears it
        // mean something only if it is set here.
        ASSERT_TRUE(doc.IsModified());
    }

    // One sentence covers a read-only file, another owner, a shut folder and a lock, so the
    // message alone does not tell these causes apart.
    std::string WriteDenied(const std::string& path) {
        return "Unable to write to " + path + ", it is read-only or opened by someone else.";
    }

    // Saves in a child process after prepare() ran there; returns the
    // message shown (or a note on what went wrong) and checks that the
    // child's save failed and left the document modified.
    std::string SaveInChild(const std::string& path, const std::function<bool()>& prepare) {
        std::string text;
        // prepare() runs inside the child, so a lowered limit or dropped privileges end with it
        // and cannot disturb the checks that follow. Outcomes come back as strings because a
        // failed EXPECT in the child would not be counted by the parent.
        int status = RunInChild(
            [&] {
                if (!prepare())
                    return std::string("prepare failed");
                if (doc.OnSaveDocument(path))
                    return std::string("save succeeded");
                if (!doc.IsModified())
                    return std::string("modified flag cleared");
                if (host.m_nWaitDepth != 0)
                    return std::string("wait cursor left on");
                // Exactly one message is required, which also makes the index below valid.
                if (host.m_messageBoxes.size() != 1)
                    return std::string("messages: ") + std::to_string(host.m_messageBoxes.size());
                return host.m_messageBoxes[0].text;
            },
            text);
        EXPECT_EQ(status, 0);
        return text;
    }

    // Order matters here: members are destroyed in reverse, so the view goes before the document
    // it shows, and both go while the host is still installed and alive.
    ScratchDir dir;
    CRecordingAppHost host;
    CScopedAppHost scoped{&host};
    CVelloraDoc doc;
    CRecordingView view;
};

TEST_F(SaveSafety, FileSizeLimitMidwayKeepsTheOldFile) {
    std::string path = dir / "letter.txt";
    WriteFileBytes(path, kOld);
    ::chmod(path.c_str(), 0640);
    std::string message = SaveInChild(path, [] {
        // The default action of SIGXFSZ ends the process, so without this the child would die
        // before the save could report anything.
        std::signal(SIGXFSZ, SIG_IGN);  // writes then fail with EFBIG
        rlimit limit{5000, 5000};       // well inside the text
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    });
    // The size limit plays the part of a full disk, and the failed write must surface as the
    // disk-full message.
    EXPECT_EQ(message, "Destination disk drive is full.");
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"letter.txt"});  // no temporary left
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // 0640 is not what a new file gets under a common umask of 022 (0644), so a file recreated
    // with default permissions would be noticed.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(SaveSafety, FileSizeLimitOnANewFileLeavesNothing) {
    std::string path = dir / "new.txt";
    std::string message = SaveInChild(path, [] {
        std::signal(SIGXFSZ, SIG_IGN);
        // There is no old file to fall back on here, so the part already written must be removed,
        // not left under the new name.
        rlimit limit{4096, 4096};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    });
    EXPECT_EQ(message, "Destination disk drive is full.");
    EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(SaveSafety, ReadOnlyFileIsRefusedBeforeAnythingChanges) {
    std::string path = dir / "readonly.txt";
    WriteFileBytes(path, kOld);
    ::chmod(path.c_str(), 0444);
    // Refused even for the superuser, who could otherwise write it.
    EXPECT_FALSE(doc.OnSaveDocument(path));
    ASSERT_EQ(host.m_messageBoxes.size(), 1u);
    EXPECT_EQ(host.m_messageBoxes[0].text, WriteDenied(path));
    EXPECT_EQ(host.m_messageBoxes[0].type, MB_ICONEXCLAMATION);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"readonly.txt"});
}

TEST_F(SaveSafety, FileOfAnotherUserIsRefused) {
    std::string path = dir / "theirs.txt";
    WriteFileBytes(path, kOld);
    ::chmod(path.c_str(), 0644);
    ::chmod(dir.path().c_str(), 0777);  // the folder is open to all
    // Replacing a file by renaming needs write permission on the folder only, and 0777 grants
    // that. The refusal must therefore come from the file's own 0644, which lets the child read
    // but not write.
    std::string message = SaveInChild(path, [] { return DropPrivileges(); });
    EXPECT_EQ(message, WriteDenied(path));
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"theirs.txt"});
}

TEST_F(SaveSafety, FolderThatCannotBeWrittenIsRefused) {
    std::string sub = dir / "shut";
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    std::string existing = sub + "/open.txt";
    WriteFileBytes(existing, kOld);
    ::chmod(existing.c_str(), 0666);  // writable by all, but it cannot be replaced

    // This is the reverse case: the file could be written in place, but no new file can be created
    // beside it. The save is refused rather than risking the only copy.
    std::string message = SaveInChild(existing, [] { return DropPrivileges(); });
    EXPECT_EQ(message, WriteDenied(existing));
    EXPECT_EQ(ReadFileBytes(existing), kOld);

    // A name that does not exist yet fails for the same reason and with the same message, and must
    // leave no entry behind.
    std::string fresh = sub + "/fresh.txt";
    message = SaveInChild(fresh, [] { return DropPrivileges(); });
    EXPECT_EQ(message, WriteDenied(fresh));
    EXPECT_EQ(dir.Entries("shut"), std::vector<std::string>{"open.txt"});
}

TEST_F(SaveSafety, FileLockedByAnotherProgramIsRefused) {
    std::string path = dir / "busy.txt";
    WriteFileBytes(path, kOld);
    int fd = ::open(path.c_str(), O_RDONLY);
    // flock locks belong to the open file description, so this one conflicts with the save's own
    // descriptor even within one process. A shared lock is enough to block an exclusive one, and
    // closing fd releases it.
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);
    EXPECT_FALSE(doc.OnSaveDocument(path));
    ::close(fd);
    ASSERT_EQ(host.m_messageBoxes.size(), 1u);
    EXPECT_EQ(host.m_messageBoxes[0].text, WriteDenied(path));
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"busy.txt"});
    // Once the other program lets go, the save goes through.
    host.Clear();
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(SaveSafety, MissingFolderOrFolderNameIsReported) {
    std::string path = dir / "no-such-folder/file.txt";
    EXPECT_FALSE(doc.OnSaveDocument(path));
    // A folder given as the file name gets the same report as a path whose folder is missing.
    EXPECT_FALSE(doc.OnSaveDocument(dir.path()));
    ASSERT_EQ(host.m_messageBoxes.size(), 2u);
    const char tail[] =
        "\nCannot find this file.\nPlease verify that the correct path and file name are given.";
    EXPECT_EQ(host.m_messageBoxes[0].text, path + tail);
    EXPECT_EQ(host.m_messageBoxes[1].text, dir.path() + tail);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(SaveSafety, ControlCharactersOfTheNameAreShownEscaped) {
    std::string path = dir / "no\x1b[2Jfolder\n/file.txt";
    EXPECT_FALSE(doc.OnSaveDocument(path));
    ASSERT_EQ(host.m_messageBoxes.size(), 1u);
    // The escape byte becomes the four characters \x1b and the newline in the name becomes \n,
    // while the line breaks belonging to the message itself stay real.
    EXPECT_EQ(host.m_messageBoxes[0].text,
              dir.path() + "/no\\x1b[2Jfolder\\n/file.txt\nCannot find this file.\n"
                           "Please verify that the correct path and file name are given.");
}

TEST_F(SaveSafety, ReplacesAndKeepsPermissions) {
    std::string path = dir / "private.txt";
    WriteFileBytes(path, kOld);
    ::chmod(path.c_str(), 0600);
    struct stat before {};
    ::stat(path.c_str(), &before);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // 24 bytes are the whole first line: 21 fixed characters, the digit 0 and CRLF, although the
    // text was inserted with a bare \n.
    EXPECT_EQ(ReadFileBytes(path).substr(0, 24), "line of the new text 0\r\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"private.txt"});
}

// Root replacing another user's file hands the new file back to that user.
TEST_F(SaveSafety, RootKeepsTheOwnerAndGroupOfAnotherUsersFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the file away";
    std::string path = dir / "theirs.txt";
    WriteFileBytes(path, kOld);
    // chown takes plain numbers, so no account with this id has to exist.
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(ReadFileBytes(path).substr(0, 24), "line of the new text 0\r\n");
}

TEST_F(SaveSafety, NewFileGetsTheUsualPermissions) {
    // A fixed umask makes the result predictable: 0666 without 022 is 0644. The save is checked
    // with EXPECT so that the old mask is restored even when it fails.
    mode_t mask = ::umask(022);
    std::string path = dir / "fresh.txt";
    EXPECT_TRUE(doc.OnSaveDocument(path));
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(SaveSafety, SymbolicLinkIsKeptAndItsTargetReplaced) {
    ASSERT_EQ(::mkdir((dir / "real").c_str(), 0755), 0);
    std::string target = dir / "real/notes.txt";
    WriteFileBytes(target, kOld);
    ::chmod(target.c_str(), 0604);
    // A relative link to a relative link.
    ASSERT_EQ(::symlink("real/notes.txt", (dir / "inner").c_str()), 0);
    // Relative links resolve from the folder that holds them: outer leads to inner, then to
    // real/notes.txt, whatever the current directory is.
    ASSERT_EQ(::symlink("inner", (dir / "outer").c_str()), 0);

    // Opening the target replaces the text from SetUp, so the expected result is just the new line
    // followed by kOld.
    doc.OnOpenDocument(target);
    doc.InsertText("new first line\n");
    ASSERT_TRUE(doc.OnSaveDocument(dir / "outer"));

    struct stat st {};
    // lstat looks at the link itself; stat would follow it and hide a link that had been replaced
    // by a regular file.
    ASSERT_EQ(::lstat((dir / "outer").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat((dir / "inner").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(ReadFileBytes(target), std::string("new first line\r\n") + kOld);
    EXPECT_EQ(dir.Entries("real"), std::vector<std::string>{"notes.txt"});
}

TEST_F(SaveSafety, DanglingLinkCreatesItsTarget) {
    ASSERT_EQ(::symlink("made.txt", (dir / "link").c_str()), 0);
    ASSERT_TRUE(doc.OnSaveDocument(dir / "link"));
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFileBytes(dir / "made.txt"), ReadFileBytes(dir / "link"));
    // The comparison above would also hold if both reads came back empty.
    EXPECT_NE(ReadFileBytes(dir / "made.txt"), "");
}

TEST_F(SaveSafety, LinkLoopIsABadPath) {
    ASSERT_EQ(::symlink("b", (dir / "a").c_str()), 0);
    ASSERT_EQ(::symlink("a", (dir / "b").c_str()), 0);
    EXPECT_FALSE(doc.OnSaveDocument(dir / "a"));
    ASSERT_EQ(host.m_messageBoxes.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks how the message begins.
    EXPECT_EQ(host.m_messageBoxes[0].text.rfind(dir / "a" + "\nCannot find this file.", 0), 0u);
}

TEST_F(SaveSafety, DeviceIsWrittenInPlace) {
    // Renaming a new file over the device would turn it into a regular file, so the check below
    // that it is still a character device shows it was written directly.
    EXPECT_TRUE(doc.WriteFileBlock("/dev/null", doc.m_hText, doc.m_dwLength, TRUE));
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

}  // namespace
