// CFile over POSIX descriptors: open modes, share locks, errors as
// exceptions with their causes, and writes that loop over short writes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <string>

#include "framework/base/exception.h"
#include "framework/files/file.h"

namespace {

// Runs CFile against real files in a temporary directory that is made anew for each fixture test
// and removed afterwards. The helpers Put and Get go through CFile too, so a break in plain
// opening, reading or writing shows up in many tests at once. Where a test lowers a process limit
// or might hang, CFile runs in a forked child that answers through its exit status.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array,
        // and dir is taken from it only after the call.
        char tmpl[] = "/tmp/vellora-file-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) {
        }
    }
    std::string Path(const char* name) const { return dir + "/" + name; }
    // A failed ASSERT here returns from Put alone. The calling test records the failure but
    // carries on.
    static void Put(const std::string& path, const std::string& bytes) {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
        f.Write(bytes.data(), UINT(bytes.size()));
        f.Close();
    }
    // ASSERT macros need a void function, so a failed open comes back as a marker text that then
    // fails the caller's comparison.
    static std::string Get(const std::string& path) {
        CFile f;
        if (!f.Open(path, CFile::modeRead))
            return "<cannot open>";
        std::string s;
        char buf[100];
        // A read of zero bytes means the end of the file and stops the loop; longer files take
        // several rounds of up to 100 bytes.
        while (UINT n = f.Read(buf, sizeof buf))
            s.append(buf, n);
        return s;
    }
    // The count includes "." and ".." and the descriptor opendir itself holds. That surplus is the
    // same on each call, so only the difference between two counts has a meaning.
    static int OpenDescriptors() {
        int n = 0;
        if (DIR* d = ::opendir("/proc/self/fd")) {
            while (::readdir(d))
                ++n;
            ::closedir(d);
        }
        return n;
    }
    std::string dir;
};

TEST_F(FileTest, CreateTruncatesUnlessAskedNotTo) {
    std::string p = Path("a.txt");
    Put(p, "0123456789");
    {
        CFile f;
        // modeNoTruncate keeps the ten bytes that Put wrote, so the end lies at 10 and "ab" is
        // added behind them.
        ASSERT_TRUE(f.Open(p, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
        EXPECT_EQ(f.SeekToEnd(), 10u);
        f.Write("ab", 2);
        f.Close();
    }
    EXPECT_EQ(Get(p), "0123456789ab");
    // Put creates without modeNoTruncate, so the twelve old bytes go and only "xy" is left.
    Put(p, "xy");
    EXPECT_EQ(Get(p), "xy");
}

TEST_F(FileTest, SeekReadAndWrite) {
    std::string p = Path("b.bin");
    CFile f;
    ASSERT_TRUE(f.Open(p, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    EXPECT_EQ(f.GetFilePath(), p);
    f.Write("hello world", 11);
    EXPECT_EQ(f.SeekToEnd(), 11u);
    f.SeekToBegin();
    char buf[5];
    EXPECT_EQ(f.Read(buf, 5), 5u);
    EXPECT_EQ(std::string(buf, 5), "hello");
    // Two back from the end of 11 bytes is 9. The five-byte read then gets just "ld", and the next
    // one returns 0 instead of throwing.
    EXPECT_EQ(f.Seek(-2, CFile::end), 9u);
    EXPECT_EQ(f.Read(buf, 5), 2u);
    EXPECT_EQ(std::string(buf, 2), "ld");
    EXPECT_EQ(f.Read(buf, 5), 0u);
    // The position was 11, the end, so this moves to 12. Seeking past the end is allowed, and
    // nothing is written there.
    EXPECT_EQ(f.Seek(1, CFile::current), 12u);
    f.Flush();
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    f.Close();  // closing twice does nothing
}

TEST_F(FileTest, OpenFailuresCarryCauseErrnoAndPath) {
    struct Case {
        std::string path;
        UINT flags;
        int cause;
        int osError;
    };
    Put(Path("file"), "x");
    ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
    // A new file in a missing folder counts as fileNotFound, since the system reports ENOENT for
    // both. POSIX open accepts a directory for reading, so the EISDIR expected for "sub" with
    // modeRead has to come from CFile's own check. The name of 300 letters is over the usual limit
    // of 255.
    const Case cases[] = {
        {Path("missing"), CFile::modeRead, CFileException::fileNotFound, ENOENT},
        {Path("file") + "/under", CFile::modeRead, CFileException::badPath, ENOTDIR},
        {Path("nodir") + "/new", CFile::modeCreate | CFile::modeWrite,
         CFileException::fileNotFound, ENOENT},
        {Path("sub"), CFile::modeRead, CFileException::badPath, EISDIR},
        {Path("sub"), CFile::modeCreate | CFile::modeReadWrite, CFileException::badPath, EISDIR},
        {dir + "/" + std::string(300, 'n'), CFile::modeRead, CFileException::badPath,
         ENAMETOOLONG},
    };
    for (const Case& c : cases) {
        // Each case gets a new file and exception, so no cause or path is left over from the case
        // before.
        CFile f;
        CFileException e;
        EXPECT_FALSE(f.Open(c.path, c.flags, &e)) << c.path;
        EXPECT_EQ(e.m_cause, c.cause) << c.path;
        EXPECT_EQ(e.m_lOsError, c.osError) << c.path;
        EXPECT_EQ(e.m_strFileName, c.path);
        EXPECT_FALSE(f.IsOpen());
    }
}

TEST_F(FileTest, ShareModesKeepWritersOut) {
    std::string p = Path("shared.txt");
    Put(p, "precious");
    // All these files are open in one process, so the locks must conflict between separate opens.
    // POSIX record locks owned by the process would let the writer in.
    CFile reader1, reader2, writer;
    ASSERT_TRUE(reader1.Open(p, CFile::modeRead | CFile::shareDenyWrite));
    ASSERT_TRUE(reader2.Open(p, CFile::modeRead | CFile::shareDenyWrite));  // readers share
    CFileException e;
    EXPECT_FALSE(writer.Open(p, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    // Get passes no share flag and can still read while both readers hold their locks. For the
    // text to survive, the lock must be tried before anything is truncated.
    EXPECT_EQ(Get(p), "precious");  // the refused create did not truncate
    // One reader leaves by Close and the other by Abort; the exclusive open below succeeds only if
    // both ways give up the lock.
    reader1.Close();
    reader2.Abort();
    ASSERT_TRUE(writer.Open(p, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    CFile late;
    EXPECT_FALSE(late.Open(p, CFile::modeRead | CFile::shareDenyWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    // With shareDenyNone the open succeeds although the writer still holds the file exclusively:
    // the lock stops only those who ask for one.
    EXPECT_TRUE(late.Open(p, CFile::modeRead | CFile::shareDenyNone));
}

TEST_F(FileTest, ErrorsAfterOpenAreThrown) {
    std::string p = Path("r.txt");
    Put(p, "abc");
    CFile f;
    ASSERT_TRUE(f.Open(p, CFile::modeRead));
    try {
        // The descriptor is read-only, so the system refuses the write with EBADF, which maps to
        // invalidFile.
        f.Write("x", 1);
        ADD_FAILURE() << "write to a file opened for reading did not throw";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::invalidFile);
        EXPECT_EQ(e.m_lOsError, EBADF);
        EXPECT_EQ(e.m_strFileName, p);
        EXPECT_FALSE(e.IsReported());
    }

    std::string fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CFile pipe;
    ASSERT_TRUE(pipe.Open(fifo, CFile::modeReadWrite));  // O_RDWR does not wait for a peer
    try {
        // A pipe has no position, so seeking in it fails with ESPIPE, reported as badSeek.
        pipe.SeekToEnd();
        ADD_FAILURE() << "seek on a pipe did not throw";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::badSeek);
    }
}

TEST_F(FileTest, WriteLoopsOverShortWritesAndThrowsAtTheLimit) {
    std::string p = Path("limited.bin");
    // The size limit and the ignored signal are set in the child alone, so the test runner keeps
    // its own settings.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default SIGXFSZ ends the process. Once it is ignored, a write at the limit fails with
        // EFBIG, which CFile can turn into an exception.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{3000, 3000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CFile f;
        if (!f.Open(p, CFile::modeCreate | CFile::modeWrite))
            ::_exit(10);
        std::string big(10000, 'w');
        try {
            // With a limit of 3000 the first write takes 3000 of the 10000 bytes, and the attempt
            // at the other 7000 fails. Each way out uses _exit with its own code, so the child
            // never returns into the test runner.
            f.Write(big.data(), UINT(big.size()));
            ::_exit(11);  // no exception
        } catch (CFileException& e) {
            ::_exit(e.m_cause == CFileException::diskFull && e.m_lOsError == EFBIG ? 0 : 12);
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The first, short write went through before the one that failed.
    EXPECT_EQ(Get(p), std::string(3000, 'w'));
}

TEST_F(FileTest, AbortAndDestructorRelease) {
    std::string p = Path("d.txt");
    Put(p, "x");
    // Counted after Put has closed its file, so that only f can change the number.
    int before = OpenDescriptors();
    {
        CFile f;
        ASSERT_TRUE(f.Open(p, CFile::modeRead | CFile::shareDenyWrite));
        // Exactly one more: the share lock must not cost a second descriptor.
        EXPECT_EQ(OpenDescriptors(), before + 1);
    }
    EXPECT_EQ(OpenDescriptors(), before);
    CFile g;
    ASSERT_TRUE(g.Open(p, CFile::modeRead | CFile::shareExclusive));
    // The second Abort finds the file closed already and must do nothing.
    g.Abort();
    g.Abort();
    EXPECT_FALSE(g.IsOpen());
    // The lock went with the descriptor.
    CFile h;
    EXPECT_TRUE(h.Open(p, CFile::modeRead | CFile::shareExclusive));
}

TEST(FileExceptionCauses, ErrnoValuesMapToTheMessagesCauses) {
    struct Pair {
        int errnum;
        int cause;
    };
    // Several errno values share a cause, as ENOSPC, EDQUOT and EFBIG do with diskFull. EINVAL
    // stands for the values that have no cause of their own and end as generic.
    const Pair pairs[] = {
        {0, CFileException::none},
        {ENOENT, CFileException::fileNotFound},
        {ENOTDIR, CFileException::badPath},
        {ENAMETOOLONG, CFileException::badPath},
        {ELOOP, CFileException::badPath},
        {EMFILE, CFileException::tooManyOpenFiles},
        {ENFILE, CFileException::tooManyOpenFiles},
        {EACCES, CFileException::accessDenied},
        {EPERM, CFileException::accessDenied},
        {EROFS, CFileException::accessDenied},
        {EBADF, CFileException::invalidFile},
        {ESPIPE, CFileException::badSeek},
        {EIO, CFileException::hardIO},
        {EWOULDBLOCK, CFileException::sharingViolation},
        {ENOLCK, CFileException::lockViolation},
        {ENOSPC, CFileException::diskFull},
        {EDQUOT, CFileException::diskFull},
        {EFBIG, CFileException::diskFull},
        {EINVAL, CFileException::generic},
    };
    for (const Pair& p : pairs)
        EXPECT_EQ(CFileException::OsErrorToException(p.errnum), p.cause) << "errno " << p.errnum;
    try {
        CFileException::ThrowOsError(ENOSPC, "/x");
    } catch (CException& e) {
        // Caught by reference to the base class, the object is still a whole CFileException, so
        // the cast gives back its cause and path.
        auto* fe = dynamic_cast<CFileException*>(&e);
        ASSERT_NE(fe, nullptr);
        EXPECT_EQ(fe->m_cause, CFileException::diskFull);
        EXPECT_EQ(fe->m_strFileName, "/x");
    }
}

}  // namespace

// A pipe that nobody writes to must not hang the open (File Open and
// UUENCODE From File open whatever the user picks); reads still wait for data.
TEST_F(FileTest, APipeWithoutWriterOpensAtOnce) {
    const std::string fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A plain read-only open of a pipe waits for a writer, so it is tried in a child, where a hang
    // cannot stop the whole run.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);  // a hang ends the child with SIGALRM
        CFile f;
        BOOL opened = f.Open(fifo, CFile::modeRead | CFile::shareDenyWrite);
        // O_NONBLOCK must be off once the file is open; otherwise a read would fail with EAGAIN,
        // not wait, while a connected writer is silent.
        int fl = opened ? ::fcntl(f.m_hFile, F_GETFL) : -1;
        ::_exit(opened && fl != -1 && !(fl & O_NONBLOCK) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by the alarm did not exit by itself, so a hang is reported here.
    ASSERT_TRUE(WIFEXITED(status)) << "the open did not return";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
