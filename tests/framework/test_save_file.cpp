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
#include <random>
#include <string>
#include <vector>

#include "framework/exception.h"
#include "framework/save_file.h"
#include "framework/shown_name.h"

namespace {

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vellora-save-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) {
        }
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    static void Put(const std::string& path, const std::string& bytes) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        ::close(fd);
    }
    static std::string Get(const std::string& path) {
        std::string s;
        int fd = ::open(path.c_str(), O_RDONLY);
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
    const std::string a = Block('A', 3 << 20), b = Block('B', 2 << 20);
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
                f.Abort();
            }
            const std::string now = Get(path);
            ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
            if (hardLink) {
                ASSERT_TRUE(Get(Path("other.bin")) == now);
            }
        }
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
    Put(Path(".letter.txt.vellora-new-ab12cd34"), "a dead writer's");
    Put(Path(".letter.txt.vellora-k3j9x2"), "an earlier save's");
    Put(Path(".other.txt.vellora-new-ab12cd34"), "another target's");
    // One a live writer holds stays.
    Put(Path(".letter.txt.vellora-new-live0000"), "a live writer's");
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
    ASSERT_TRUE(f.Open(Path("fresh"), kFlags | CSaveFile::modeNoReplace));
    f.Write("ours", 4);
    Put(Path("fresh"), "theirs");
    try {
        f.Close();
        ADD_FAILURE() << "Close replaced a file that appeared meanwhile";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_lOsError, EEXIST);
    }
    EXPECT_EQ(Get(Path("fresh")), "theirs");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"dangling", "fresh", "there"}));
}

TEST(ShownFileName, EscapesControlCharactersOnly) {
    EXPECT_EQ(ShownFileName("plain name.txt"), "plain name.txt");
    EXPECT_EQ(ShownFileName("a\nb\rc\td"), "a\\nb\\rc\\td");
    EXPECT_EQ(ShownFileName(std::string("\x1b[2J\x7f\x01", 6)), "\\x1b[2J\\x7f\\x01");
    EXPECT_EQ(ShownFileName(std::string("nul\0end", 7)), "nul\\x00end");
    // Bytes of the legacy double-byte encodings and of UTF-8 stand.
    EXPECT_EQ(ShownFileName("\xa4\xa4\xa4\xe5.txt \xe4\xb8\xad"), "\xa4\xa4\xa4\xe5.txt \xe4\xb8\xad");
    EXPECT_EQ(ShownFileName("back\\slash"), "back\\slash");
}

}  // namespace
