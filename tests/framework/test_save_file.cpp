// CSaveFile fed in blocks: the target keeps its old bytes until Close, Abort
// leaves it as it was, a kill at a random moment leaves old or new bytes and
// nothing the next write does not clear, and "no replace" means it.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "framework/base/exception.h"
#include "framework/files/save_file.h"
#include "framework/files/shown_name.h"

namespace {

// Each fixture test gets its own temporary directory, puts starting files there with Put, runs
// CSaveFile or SaveWholeFile against them, and then checks the contents through Get and the
// directory listing through Entries. The listing counts as much as the contents, since it is what
// shows a temporary or backup left behind. The tests of closing, aborting and killing run once
// with a single name and once with a second hard link, because the link decides how the target is
// written. A separate test without the fixture checks how ShownFileName escapes a name.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/vellora-save-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir + "'";
        // The empty body uses up the result of system, so a failed cleanup does not fail the test.
        if (std::system(cmd.c_str()) != 0) {
        }
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    static void Put(const std::string& path, const std::string& bytes) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // ASSERT_EQ leaves only Put: the test is marked failed, but the calling code goes on.
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        ::close(fd);
    }
    static std::string Get(const std::string& path) {
        std::string s;
        int fd = ::open(path.c_str(), O_RDONLY);
        // A marker text instead of an empty string keeps a missing file from comparing equal to an
        // empty one.
        if (fd < 0)
            return "<missing>";
        char buf[65536];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
            s.append(buf, size_t(n));
        ::close(fd);
        return s;
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir.c_str())) {
            while (dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    names.push_back(e->d_name);
            ::closedir(d);
        }
        // readdir promises no order. Sorted by bytes, names with a leading dot come before those
        // starting with letters, and the expected lists and names[0] below rely on that.
        std::sort(names.begin(), names.end());
        return names;
    }
    static constexpr UINT kFlags = CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive;
    std::string dir;
};

std::string Block(char c, size_t n) { return std::string(n, c); }

TEST_F(SaveFileTest, BlocksGoInWhileTheTargetKeepsItsOldBytesUntilClose) {
    const std::string path = Path("letter.txt");
    Put(path, "old");
    const struct {
        bool hardLink;
        CSaveFile::Method method;
    } cases[] = {{false, CSaveFile::methodReplace}, {true, CSaveFile::methodInPlace}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hardLink ? "hard link" : "single name");
        Put(path, "old");
        if (c.hardLink) {
            ASSERT_EQ(::link(path.c_str(), Path("other.txt").c_str()), 0);
        }
        std::string expected;
        {
            CSaveFile f;
            ASSERT_TRUE(f.Open(path, kFlags));
            EXPECT_EQ(f.GetMethod(), c.method);
            for (int i = 0; i < 40; ++i) {
                const std::string block = Block(char('a' + i % 26), 1000 + i);
                f.Write(block.data(), UINT(block.size()));
                expected += block;
            }
            if (c.method == CSaveFile::methodReplace) {
                EXPECT_EQ(Get(path), "old") << "nothing shows before the commit";
            } else {
                // The old bytes wait beside it, for the owner's eyes only.
                const std::vector<std::string> names = Entries();
                ASSERT_EQ(names.size(), 3u);
                EXPECT_EQ(names[0].rfind(".letter.txt.vellora-old-", 0), 0u) << names[0];
                struct stat st {};
                ASSERT_EQ(::stat(Path(names[0]).c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, 0600u);
                // The old bytes first, then the record of the file they came from.
                EXPECT_EQ(Get(Path(names[0])).rfind("old", 0), 0u);
            }
            f.Close();
        }
        EXPECT_TRUE(Get(path) == expected);
        if (c.hardLink) {
            EXPECT_TRUE(Get(Path("other.txt")) == expected);
            // A shorter text ends where it ends: no tail of the longer one.
            CSaveFile f;
            ASSERT_TRUE(f.Open(path, kFlags));
            f.Write("short", 5);
            f.Close();
            EXPECT_EQ(Get(Path("other.txt")), "short");
            ::unlink(Path("other.txt").c_str());
        }
        EXPECT_EQ(Entries(), std::vector<std::string>{"letter.txt"});
    }
}

TEST_F(SaveFileTest, AbortLeavesTheTargetByteForByte) {
    const std::string old = "the old text\r\n" + Block('o', 70000);
    for (bool hardLink : {false, true}) {
        SCOPED_TRACE(hardLink ? "hard link" : "single name");
        const std::string path = Path("letter.txt");
        Put(path, old);
        if (hardLink) {
            ASSERT_EQ(::link(path.c_str(), Path("other.txt").c_str()), 0);
        }
        {
            CSaveFile f;
            ASSERT_TRUE(f.Open(path, kFlags));
            // The new text is longer than the old one, 100,000 bytes against 70,014, so undoing a
            // rewrite in place has to bring back the length as well as the bytes.
            const std::string block = Block('n', 100000);
            f.Write(block.data(), UINT(block.size()));
            f.Abort();
        }
        EXPECT_TRUE(Get(path) == old);
        {
            CSaveFile f;  // dropped by the destructor alone
            ASSERT_TRUE(f.Open(path, kFlags));
            f.Write("x", 1);
        }
        EXPECT_TRUE(Get(path) == old);
        if (hardLink) {
            EXPECT_TRUE(Get(Path("other.txt")) == old);
            ::unlink(Path("other.txt").c_str());
        }
        EXPECT_EQ(Entries(), std::vector<std::string>{"letter.txt"});
    }
}

// A writer saving A and B by turns is killed with SIGKILL at random moments;
// each time the target holds all of A or all of B (for a rewrite in place,
// once the next Open has put the backup back), and nothing else is left.
TEST_F(SaveFileTest, KillAtARandomMomentLeavesOldOrNewBytes) {
    // The two texts differ in letter and in length, so a mixture or a cut-off copy equals neither.
    const std::string a = Block('A', 3 << 20), b = Block('B', 2 << 20);
    // The fixed seed repeats the delays, but where a kill lands in the save still depends on
    // scheduling.
    std::mt19937 rng(4242);
    for (bool hardLink : {false, true}) {
        SCOPED_TRACE(hardLink ? "hard link" : "single name");
        const std::string path = Path("target.bin");
        Put(path, a);
        if (hardLink) {
            ASSERT_EQ(::link(path.c_str(), Path("other.bin").c_str()), 0);
        }
        for (int round = 0; round < 8; ++round) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                // The child never leaves this loop, so it cannot return into the test framework;
                // only the kill ends it. It starts with B because the target starts as A.
                for (int i = 0;; ++i) {
                    const std::string& bytes = i % 2 ? a : b;
                    SaveWholeFile(path, bytes.data(), bytes.size(), nullptr);
                }
            }
            ::usleep(std::uniform_int_distribution<int>(1000, 40000)(rng));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            if (hardLink) {
                CSaveFile f;  // puts a dead writer's backup back
                ASSERT_TRUE(f.Open(path, kFlags));
                // Aborting adds no bytes of its own, so the read below sees what Open restored.
                f.Abort();
            }
            const std::string now = Get(path);
            ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
            if (hardLink) {
                // Equal contents under both names show that the save did not split the link.
                ASSERT_TRUE(Get(Path("other.bin")) == now);
            }
        }
        // A killed writer can leave its temporary behind, so one complete save runs before the
        // listing is checked.
        ASSERT_TRUE(SaveWholeFile(path, "done", 4, nullptr));
        EXPECT_EQ(Get(path), "done");
        std::vector<std::string> expected = {"target.bin"};
        if (hardLink)
            expected.insert(expected.begin(), "other.bin");
        EXPECT_EQ(Entries(), expected);
        ::unlink(Path("other.bin").c_str());
    }
}

TEST_F(SaveFileTest, OnlyItsOwnLeftoversAreRemoved) {
    Put(Path("letter.txt"), "old");
    Put(Path(".letter.txt.vellora-notes"), "the user's own");
    // This one and the next are expected to go. The notes file above shares their prefix but not
    // the form of their endings, and the one below belongs to another target.
    Put(Path(".letter.txt.vellora-new-ab12cd34"), "a dead writer's");
    Put(Path(".letter.txt.vellora-k3j9x2"), "an earlier save's");
    Put(Path(".other.txt.vellora-new-ab12cd34"), "another target's");
    // One a live writer holds stays.
    Put(Path(".letter.txt.vellora-new-live0000"), "a live writer's");
    // flock belongs to the open file description, so this lock conflicts with one taken through
    // another open even in the same process. It has to be held until the save returns.
    const int live = ::open(Path(".letter.txt.vellora-new-live0000").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    ASSERT_TRUE(SaveWholeFile(Path("letter.txt"), "new", 3, nullptr));
    ::close(live);
    EXPECT_EQ(Get(Path("letter.txt")), "new");
    EXPECT_EQ(Entries(), (std::vector<std::string>{".letter.txt.vellora-new-live0000",
                                                   ".letter.txt.vellora-notes",
                                                   ".other.txt.vellora-new-ab12cd34", "letter.txt"}));
}

TEST_F(SaveFileTest, NoReplaceRefusesAnyExistingNameAndARaceAtCommit) {
    Put(Path("there"), "mine");
    // A check that follows links would find nothing here and take the name as free; creating
    // through the link would make "nowhere" in this directory.
    ASSERT_EQ(::symlink("nowhere", Path("dangling").c_str()), 0);
    for (const char* name : {"there", "dangling"}) {
        CFileException e;
        CSaveFile f;
        EXPECT_FALSE(f.Open(Path(name), kFlags | CSaveFile::modeNoReplace, &e)) << name;
        EXPECT_EQ(e.m_lOsError, EEXIST) << name;
    }
    EXPECT_EQ(Get(Path("there")), "mine");
    EXPECT_NE(::access(Path("nowhere").c_str(), F_OK), 0) << "the link leads nowhere still";

    // A file that appears while we write is not replaced either.
    CSaveFile f;
    // The name is still free at this point, so Open has to succeed and the refusal can only come
    // at commit.
    ASSERT_TRUE(f.Open(Path("fresh"), kFlags | CSaveFile::modeNoReplace));
    f.Write("ours", 4);
    Put(Path("fresh"), "theirs");
    try {
        // Open reports failure through its result and the exception argument, while Close throws.
        f.Close();
        ADD_FAILURE() << "Close replaced a file that appeared meanwhile";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_lOsError, EEXIST);
    }
    EXPECT_EQ(Get(Path("fresh")), "theirs");
    // f is still alive here, so the failed Close itself must have removed the temporary, not the
    // destructor.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"dangling", "fresh", "there"}));
}

TEST(ShownFileName, EscapesControlCharactersOnly) {
    EXPECT_EQ(ShownFileName("plain name.txt"), "plain name.txt");
    EXPECT_EQ(ShownFileName("a\nb\rc\td"), "a\\nb\\rc\\td");
    EXPECT_EQ(ShownFileName(std::string("\x1b[2J\x7f\x01", 6)), "\\x1b[2J\\x7f\\x01");
    // The length is passed explicitly because a plain C string would end at the NUL.
    EXPECT_EQ(ShownFileName(std::string("nul\0end", 7)), "nul\\x00end");
    // Bytes of the legacy double-byte encodings and of UTF-8 stand.
    EXPECT_EQ(ShownFileName("\xa4\xa4\xa4\xe5.txt \xe4\xb8\xad"), "\xa4\xa4\xa4\xe5.txt \xe4\xb8\xad");
    // Backslashes are not doubled, so a real newline and a typed backslash-n look the same; the
    // result is for display, not for turning back into a name.
    EXPECT_EQ(ShownFileName("back\\slash"), "back\\slash");
}

}  // namespace

namespace {

// A writer that dies after its first write into a hard-linked target (so
// written in place, its old bytes in a backup), as a kill leaves it.
void DieAfterAWrite(const std::string& path, const std::string& bytes) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        CSaveFile f;
        if (!f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
            _exit(1);
        f.Write(bytes.data(), UINT(bytes.size()));
        _exit(f.GetMethod() == CSaveFile::methodInPlace ? 0 : 2);  // no Abort, no Close
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the dead writer did not write in place";
}

}  // namespace

// A backup goes back only when it is ours, was made for this very file,
// and the file still holds what the failed write left; otherwise newer
// bytes stay and the old ones are kept aside under a name no writer takes
// for a leftover again. A file of another user under a leftover's name is
// never read, moved or removed, by the superuser either.
TEST_F(SaveFileTest, ABackupGoesBackOnlyIntoWhatTheFailedWriteLeft) {
    const struct {
        const char* name;
        // After the dead writer, before the next Open.
        std::function<void(const std::string& path)> meanwhile;
        const char* expected;  // the target after the next Open and Abort
        bool bKeptAside;
    } cases[] = {
        {"untouched since", [](const std::string&) {}, "old bytes of the letter", false},
        {"edited by hand since",
         [](const std::string& path) {
             // The user's new bytes, written in place as an editor that
             // keeps hard links does, a little later.
             const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::write(fd, "hand edit", 9), 9);
             const timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 30, 0}};
             ::futimens(fd, later);
             ::close(fd);
         },
         "hand edit", true},
        {"replaced by another file since",
         [this](const std::string& path) {
             ::unlink(path.c_str());
             Put(path, "another file");
             ::unlink(Path("other.bin").c_str());
             ASSERT_EQ(::link(path.c_str(), Path("other.bin").c_str()), 0);
         },
         "another file", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("letter.txt");
        Put(path, "old bytes of the letter");
        ASSERT_EQ(::link(path.c_str(), Path("other.bin").c_str()), 0);
        DieAfterAWrite(path, "NEW");
        ASSERT_EQ(Get(path), "NEW bytes of the letter");
        c.meanwhile(path);
        testing::internal::CaptureStderr();
        CSaveFile f;
        ASSERT_TRUE(f.Open(path, kFlags));
        f.Abort();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Get(path), c.expected);
        std::vector<std::string> names = Entries();
        const auto kept = std::find_if(names.begin(), names.end(), [](const std::string& n) {
            return n.rfind(".letter.txt.vellora-kept-", 0) == 0;
        });
        EXPECT_EQ(kept != names.end(), c.bKeptAside);
        if (c.bKeptAside && kept != names.end()) {
            EXPECT_EQ(Get(Path(*kept)).rfind("old bytes of the letter", 0), 0u);
            EXPECT_NE(err.find("kept in " + Path(*kept)), std::string::npos) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            // Said once: the next writer leaves it alone.
            testing::internal::CaptureStderr();
            ASSERT_TRUE(SaveWholeFile(path, "final", 5, nullptr));
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            ::unlink(Path(*kept).c_str());
        } else {
            EXPECT_EQ(err, "");
        }
        names = Entries();
        EXPECT_EQ(names, (std::vector<std::string>{"letter.txt", "other.bin"}));
        ::unlink(path.c_str());
        ::unlink(Path("other.bin").c_str());
    }
}

TEST_F(SaveFileTest, AnotherUsersFakeBackupIsNeverPutBack) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another user (run as root to see this)";
    // A folder anyone may write, as /tmp is, with a "backup" another user made.
    ASSERT_EQ(::chmod(dir.c_str(), 01777), 0);
    const std::string path = Path("report.txt");
    Put(path, "root's report");
    ASSERT_EQ(::link(path.c_str(), Path("report-link.txt").c_str()), 0);
    const std::string fake = Path(".report.txt.vellora-old-aaaaaaaa");
    Put(fake, "PLANTED");
    ASSERT_EQ(::chown(fake.c_str(), 65534, 65534), 0);
    for (bool bWrite : {false, true}) {
        SCOPED_TRACE(bWrite ? "a write, then Abort" : "Abort");
        CSaveFile f;
        ASSERT_TRUE(f.Open(path, kFlags));
        if (bWrite)
            f.Write("partial", 7);
        f.Abort();
        EXPECT_EQ(Get(path), "root's report");
        EXPECT_EQ(Get(fake), "PLANTED") << "left as it was";
    }
    EXPECT_TRUE(SaveWholeFile(path, "new report", 10, nullptr));
    EXPECT_EQ(Get(Path("report-link.txt")), "new report");
    EXPECT_EQ(Get(fake), "PLANTED");
}
