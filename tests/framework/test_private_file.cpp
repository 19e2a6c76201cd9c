// Files for the user alone: the folder is made or tightened to 0700 and
// refused when it is not a real folder of ours; files are made new with
// mode 0600 whatever the umask, put in place by a rename that replaces a
// link instead of following it, and read only when they are regular files
// of ours. Output held back spills to such a file, which has no name.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/files/private_file.h"
#include "framework/files/save_file.h"

namespace {

// Gives each test a new folder under /tmp and removes it with everything in it afterwards.
class PrivateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/vellora-private-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        const std::string cmd = "rm -rf '" + dir + "'";
        // A failed clean-up does not fail the test.
        if (std::system(cmd.c_str()) != 0) {
        }
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    // The mode counts only when the file is created, and the umask is taken off it. A failed
    // ASSERT here leaves this helper only, not the test that called it.
    static void Put(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        ::close(fd);
    }
    // A file that cannot be opened gives "<missing>", which keeps it apart from an empty file.
    static std::string Get(const std::string& path) {
        std::string s;
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0)
            return "<missing>";
        char buf[4096];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
            s.append(buf, size_t(n));
        ::close(fd);
        return s;
    }
    // A folder that cannot be opened gives an empty list, just as an empty folder does.
    std::vector<std::string> Entries(const std::string& folder) const {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(folder.c_str())) {
            while (dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    names.push_back(e->d_name);
            ::closedir(d);
        }
        return names;
    }
    std::string dir;
};

// Each case builds something at the folder's path, calls PreparePrivateFolder, and checks either
// the reason for refusal or the resulting mode.
TEST_F(PrivateFileTest, TheFolderIsMadeOrTightenedOrRefused) {
    const bool bRoot = ::geteuid() == 0;
    const struct {
        const char* name;
        std::function<void(const std::string& p)> make;
        // Serves as both the expected outcome and the exact text of the refusal.
        const char* why;  // nullptr: trusted, then 0700
    } cases[] = {
        {"missing, with a missing parent", [](const std::string&) {}, nullptr},
        {"ours and 0777", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0777), 0); ::chmod(p.c_str(), 0777); }, nullptr},
        {"ours and 0750", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0750), 0); }, nullptr},
        {"a link to a folder", [this](const std::string& p) {
             ASSERT_EQ(::mkdir(Path("elsewhere").c_str(), 0700), 0);
             ASSERT_EQ(::symlink(Path("elsewhere").c_str(), p.c_str()), 0);
         }, "not a folder"},
        {"a file", [](const std::string& p) { Put(p, "x"); }, "not a folder"},
        {"another user's", [bRoot](const std::string& p) {
             ASSERT_EQ(::mkdir(p.c_str(), 0777), 0);
             if (bRoot) {
                 ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
             }
         }, bRoot ? "owned by another user" : nullptr},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A parent for each case, such as case0/state and case1/state, keeps the cases from
        // meeting each other's folders.
        const std::string parent = Path("case" + std::to_string(i++));
        const std::string folder = parent + "/state";
        // For the "missing" case the parent is left out too, so the call has to make both levels.
        if (std::string(c.name).rfind("missing", 0) != 0) {
            ASSERT_EQ(::mkdir(parent.c_str(), 0755), 0);
        }
        c.make(folder);
        std::string why;
        const BOOL bTrusted = PreparePrivateFolder(folder, why);
        // Without superuser rights the folder stays our own, and the case has nothing to show.
        if (!c.why && std::string(c.name) == "another user's")
            continue;  // only the superuser can give a folder away
        EXPECT_EQ(bTrusted, c.why == nullptr) << why;
        if (c.why) {
            EXPECT_EQ(why, c.why);
            continue;
        }
        struct stat st {};
        // lstat looks at the name itself, so a link in the folder's place would not pass as a
        // folder.
        ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // The mask 07777 takes in the set-user, set-group and sticky bits as well as the nine
        // permission bits.
        EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
    struct stat st {};
    ASSERT_EQ(::stat(Path("elsewhere").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u) << "a link's target is never changed";
}

TEST_F(PrivateFileTest, AFileIsMadeNewForUsAloneAndReplacesALinkWithoutFollowingIt) {
    // With nothing masked, the 0600 found below must come from CreatePrivateFile itself. The umask
    // belongs to the whole process, so it is put back before any ASSERT can leave the test.
    const mode_t old = ::umask(0);  // a umask that would let everyone in
    std::string name;
    // The file starts under a temporary name, returned in name, and CommitPrivateFile needs that
    // name together with the descriptor.
    const int fd = CreatePrivateFile(dir, &name);
    ::umask(old);
    ASSERT_GE(fd, 0);
    struct stat st {};
    ASSERT_EQ(::fstat(fd, &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::write(fd, "secret", 6), 6);
    Put(Path("victim"), "someone's file", 0644);
    ASSERT_EQ(::symlink(Path("victim").c_str(), Path("target").c_str()), 0);
    // A commit returns 0 on success and leaves the descriptor open, so the caller closes it.
    EXPECT_EQ(CommitPrivateFile(fd, name, dir, Path("target")), 0);
    ::close(fd);
    EXPECT_EQ(Get(Path("victim")), "someone's file");
    // lstat does not follow links: if the link were still there, S_ISREG would fail even though
    // its target is a regular file.
    ASSERT_EQ(::lstat(Path("target").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(Get(Path("target")), "secret");
    // The two entries are victim and target. A temporary file left behind would be a third.
    EXPECT_EQ(Entries(dir).size(), 2u) << "no temporary name is left";
}

TEST_F(PrivateFileTest, OnlyARegularFileOfOursIsOpened) {
    Put(Path("ours"), "text");
    ASSERT_EQ(::symlink(Path("ours").c_str(), Path("link").c_str()), 0);
    // A plain open of a FIFO for reading waits for a writer, so OpenPrivateFile must refuse this
    // one without blocking.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(Path("folder").c_str(), 0700), 0);
    Put(Path("theirs"), "text");
    const bool bRoot = ::geteuid() == 0;
    if (bRoot) {
        // Only the owner now differs from the file "ours", so the refusal can come from nothing
        // else.
        ASSERT_EQ(::chown(Path("theirs").c_str(), 65534, 65534), 0);
    }
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"ours", nullptr},
        {"link", "not a regular file"},
        {"fifo", "not a regular file"},
        {"folder", "not a regular file"},
        {"theirs", bRoot ? "owned by another user" : nullptr},
        {"missing", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        // Starts at an impossible size, so the 4 bytes of "text" must be reported by the call.
        off_t size = -1;
        const int fd = OpenPrivateFile(Path(c.name), why, &size);
        EXPECT_EQ(fd >= 0, c.why == nullptr) << why;
        if (fd >= 0) {
            EXPECT_EQ(size, 4);
            ::close(fd);
        } else {
            EXPECT_EQ(why, c.why);
        }
    }
}

TEST_F(PrivateFileTest, HeldOutputSpillsToAFileWithNoNameAndComesBackWhole) {
    const char* oldTmp = std::getenv("TMPDIR");
    // The value is copied because setenv may overwrite the storage that getenv points into. From
    // here on oldTmp is only tested for null, to tell an unset variable from an empty one.
    const std::string saved = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", dir.c_str(), 1);
    std::string expected;
    {
        // TMPDIR already points at the test folder when this is built, and the inner block
        // destroys it before TMPDIR is restored.
        CHeldOutput held(1000);
        // The pieces are 22 to 24 bytes long and come to 7090 bytes, far beyond the 1000 given
        // above.
        for (int i = 0; i < 300; ++i) {
            const std::string piece = "piece " + std::to_string(i) + " of the output\n";
            ASSERT_EQ(held.Append(piece.data(), piece.size()), 0);
            expected += piece;
        }
        EXPECT_TRUE(held.HasSpilled());
        // Checked while held is still alive, since that is when a named spill file would be seen.
        EXPECT_TRUE(Entries(dir).empty()) << "the spill has no name another user could plant or read";
        std::string got;
        // A lambda without captures can be passed as a plain function pointer, so the string to
        // fill travels through context.
        auto put = [](void* context, const BYTE* p, size_t n) {
            static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(p), n);
            return 0;
        };
        EXPECT_EQ(held.Replay(put, &got), 0);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(held.GetLength(), expected.size());
    }
    if (oldTmp)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

}  // namespace
