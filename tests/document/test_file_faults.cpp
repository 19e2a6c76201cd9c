// File faults made real: a disk that fills up during a save (a small tmpfs
// in a mount namespace of a child), no room for even a new file, a size
// limit reached through a symbolic link and for a decoded file, read-only
// files and folders of the user who saves (a child without the superuser's
// overrides), a disk that cannot flush (a child whose fsync fails), and
// files that are gone by the time they are read. Each checks the bytes on
// disk, the message shown and the modified flag.
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <csignal>
#include <cstddef>

#include "doc_test_support.h"

namespace {

const char kFull[] = "Destination disk drive is full.";
const char kNotFound[] =
    "\nCannot find this file.\nPlease verify that the correct path and file name are given.";

std::string WriteDenied(const std::string& path) {
    return "Unable to write to " + path + ", it is read-only or opened by someone else.";
}

std::string NewText() {
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += "new line " + std::to_string(i) + " \x81\x40\n";
    return text;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string OldBytes() {
    std::string old;
    for (int i = 0; i < 300; ++i)
        old += "old line " + std::to_string(i) + "\r\n";
    return old;
}

std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names)
        s += (s.empty() ? "" : " ") + n;
    return s;
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A document holding the new text, modified or not, with a view and a host.
struct Editor {
    CRecordingAppHost host;
    CScopedAppHost scoped{&host};
    CVelloraDoc doc;
    CRecordingView view;

    explicit Editor(BOOL modified = TRUE) {
        view.SetDocument(&doc);
        doc.InsertText(NewText().c_str());
        doc.SetModifiedFlag(modified);
        view.hints.clear();
    }

    // What a failed or finished save left: result, messages, modified flag.
    std::string Outcome(BOOL ok) {
        std::string messages;
        for (const auto& m : host.m_messageBoxes)
            messages += (messages.empty() ? "" : " | ") + m.text;
        std::string s = "result " + std::to_string(ok) + "; message " +
                        (messages.empty() ? "none" : messages) + "; modified " +
                        std::to_string(doc.IsModified());
        if (host.m_nWaitDepth != 0)
            s += "; wait cursor left on";
        host.Clear();
        return s;
    }
};

std::string Expected(BOOL ok, const std::string& message, BOOL modified) {
    return "result " + std::to_string(ok) + "; message " + message + "; modified " +
           std::to_string(modified);
}

// ---------------------------------------------------------------- full disk

// Runs body in a child that has mounted a tmpfs with the options on
// mountPoint, in a mount namespace of its own (so the mount goes with the
// child). Gives the child's text, or "skip: ..." when no such mount can be
// had (not the superuser, or no mount namespaces here).
std::string OnSmallDisk(const std::string& mountPoint, const std::string& options,
                        const std::function<std::string()>& body) {
    std::string text;
    int status = RunInChild(
        [&]() -> std::string {
            if (::geteuid() != 0)
                return "skip: mounting a small disk needs the superuser";
            if (::unshare(CLONE_NEWNS) != 0)
                return "skip: no mount namespace (" + std::string(std::strerror(errno)) + ")";
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0)
                return "skip: cannot mount a tmpfs (" + std::string(std::strerror(errno)) + ")";
            return body();
        },
        text);
    EXPECT_EQ(status, 0);
    return text;
}

unsigned long long FreeBytes(const std::string& path) {
    struct statvfs vfs {};
    if (::statvfs(path.c_str(), &vfs) != 0)
        return 0;
    return static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
}

// Leaves room bytes free on the disk at folder, by a file named filler.
bool FillDisk(const std::string& folder, unsigned long long room) {
    unsigned long long free = FreeBytes(folder);
    if (free < room)
        return false;
    std::string path = folder + "/filler";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    std::string chunk(4096, 'f');
    unsigned long long left = free - room;
    while (left > 0) {
        size_t n = left < chunk.size() ? size_t(left) : chunk.size();
        if (::write(fd, chunk.data(), n) != ssize_t(n))
            break;
        left -= n;
    }
    ::close(fd);
    return FreeBytes(folder) <= room;
}

TEST(FullDisk, SaveThatFillsTheDiskKeepsTheOldFile) {
    ScratchDir dir;
    const std::string disk = dir / "disk";
    ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
    const std::string path = disk + "/letter.txt";
    const std::string text = OnSmallDisk(disk, "size=256k", [&] {
        std::string report;
        WriteFileBytes(path, OldBytes());
        // Room for about a quarter of the new file.
        if (!FillDisk(disk, 3 * 4096))
            return std::string("cannot fill the disk");
        const unsigned long long room = FreeBytes(disk);
        Editor ed;
        report += ed.Outcome(ed.doc.OnSaveDocument(path)) + "\n";
        report += "old file " + std::string(ReadFileBytes(path) == OldBytes() ? "whole" : "changed") + "\n";
        report += "folder " + Join(dir.Entries("disk")) + "\n";
        report += "room " + std::string(FreeBytes(disk) == room ? "given back" : "taken") + "\n";

        // A decoded file (no line-break conversion) on the full disk, from a
        // document that is not modified: the flag stays as it was.
        Editor clean(FALSE);
        report += clean.Outcome(clean.doc.WriteFileBlock(disk + "/decoded.bin", clean.doc.m_hText,
                                                          clean.doc.m_dwLength, FALSE)) + "\n";
        report += "folder " + Join(dir.Entries("disk")) + "\n";

        // With the room back, the same save goes through.
        ::unlink((disk + "/filler").c_str());
        report += ed.Outcome(ed.doc.OnSaveDocument(path)) + "\n";
        report += "new file " + std::string(ReadFileBytes(path) == WithCrLf(NewText()) ? "whole" : "wrong");
        return report;
    });
    if (text.rfind("skip:", 0) == 0)
        GTEST_SKIP() << text;
    EXPECT_EQ(text, Expected(FALSE, kFull, TRUE) + "\n" +
                        "old file whole\n"
                        "folder filler letter.txt\n"
                        "room given back\n" +
                        Expected(FALSE, kFull, FALSE) + "\n" +
                        "folder filler letter.txt\n" +
                        Expected(TRUE, "none", FALSE) + "\n" +
                        "new file whole");
}

TEST(FullDisk, NoRoomForTheNewFileKeepsTheOldOne) {
    ScratchDir dir;
    const std::string disk = dir / "disk";
    ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
    const std::string path = disk + "/letter.txt";
    const std::string text = OnSmallDisk(disk, "size=1m,nr_inodes=8", [&] {
        WriteFileBytes(path, OldBytes());
        // Use up every file the disk can hold.
        for (int i = 0; i < 64; ++i) {
            int fd = ::open((disk + "/f" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644);
            if (fd < 0)
                break;
            ::close(fd);
        }
        Editor ed;
        std::string report = ed.Outcome(ed.doc.OnSaveDocument(path)) + "\n";
        report += "old file " + std::string(ReadFileBytes(path) == OldBytes() ? "whole" : "changed");
        return report;
    });
    if (text.rfind("skip:", 0) == 0)
        GTEST_SKIP() << text;
    EXPECT_EQ(text, Expected(FALSE, kFull, TRUE) + "\nold file whole");
}

// ------------------------------------------------------- file-size limit

// Runs the body in a child whose files may grow to limit bytes at most.
std::string UnderSizeLimit(rlim_t limit, const std::function<std::string()>& body) {
    std::string text;
    int status = RunInChild(
        [&]() -> std::string {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
            rlimit r{limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &r) != 0)
                return "cannot set the limit";
            return body();
        },
        text);
    EXPECT_EQ(status, 0);
    return text;
}

TEST(SizeLimit, SaveThroughALinkKeepsTheLinkAndItsTarget) {
    ScratchDir dir;
    ASSERT_EQ(::mkdir((dir / "real").c_str(), 0755), 0);
    const std::string target = dir / "real/notes.txt";
    WriteFileBytes(target, OldBytes());
    ASSERT_EQ(::symlink("real/notes.txt", (dir / "notes").c_str()), 0);
    const std::string text = UnderSizeLimit(20000, [&] {
        Editor ed;
        return ed.Outcome(ed.doc.OnSaveDocument(dir / "notes"));
    });
    EXPECT_EQ(text, Expected(FALSE, kFull, TRUE));
    EXPECT_TRUE(IsLink(dir / "notes"));
    EXPECT_EQ(ReadFileBytes(target), OldBytes());
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"notes", "real"}));
    EXPECT_EQ(dir.Entries("real"), std::vector<std::string>{"notes.txt"});
}

TEST(SizeLimit, DecodedFileCutShortKeepsTheOldFileAndTheFlag) {
    ScratchDir dir;
    const std::string path = dir / "photo.jpg";
    WriteFileBytes(path, OldBytes());
    for (BOOL modified : {FALSE, TRUE}) {
        const std::string text = UnderSizeLimit(8192, [&] {
            Editor ed(modified);
            return ed.Outcome(ed.doc.WriteFileBlock(path, ed.doc.m_hText, ed.doc.m_dwLength, FALSE));
        });
        EXPECT_EQ(text, Expected(FALSE, kFull, modified));
        EXPECT_EQ(ReadFileBytes(path), OldBytes());
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"photo.jpg"});
    }
}

// ------------------------------------- read-only files and folders, own ones

struct ReadOnlyCase {
    const char* name;
    // Builds the case below home (owned by the user who saves); gives the
    // path the save names and the file whose bytes must stay.
    std::function<void(const std::string& home, std::string& path, std::string& file)> make;
};

class ReadOnlyOfTheUser : public ::testing::TestWithParam<ReadOnlyCase> {};

void Own(const std::string& path, mode_t mode) {
    EXPECT_EQ(::lchown(path.c_str(), 65534, 65534), 0) << path;
    if (!IsLink(path)) {
        EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
    }
}

TEST_P(ReadOnlyOfTheUser, SaveIsRefusedBeforeAnythingChanges) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to hand the files to another user";
    const ReadOnlyCase& c = GetParam();
    ScratchDir dir;
    const std::string home = dir / "home";
    ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
    std::string path, file;
    c.make(home, path, file);
    Own(home, 0755);
    const std::vector<std::string> before = dir.Entries("home");

    for (BOOL crlf : {TRUE, FALSE}) {
        std::string text;
        int status = RunInChild(
            [&]() -> std::string {
                if (!DropPrivileges())
                    return "cannot drop privileges";
                // A save of the document, or a decoded file from an
                // unmodified one.
                Editor ed(crlf);
                BOOL ok = crlf ? ed.doc.OnSaveDocument(path)
                               : ed.doc.WriteFileBlock(path, ed.doc.m_hText, ed.doc.m_dwLength, FALSE);
                return ed.Outcome(ok);
            },
            text);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(text, Expected(FALSE, WriteDenied(path), crlf));
        EXPECT_EQ(ReadFileBytes(file), OldBytes());
        EXPECT_EQ(dir.Entries("home"), before);
    }
    if (path != file) {
        EXPECT_TRUE(IsLink(path));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyOfTheUser,
    ::testing::Values(
        ReadOnlyCase{"OwnReadOnlyFile",
                     [](const std::string& home, std::string& path, std::string& file) {
                         path = file = home + "/mine.txt";
                         WriteFileBytes(file, OldBytes());
                         Own(file, 0444);
                     }},
        ReadOnlyCase{"OwnFileInOwnReadOnlyFolder",
                     [](const std::string& home, std::string& path, std::string& file) {
                         const std::string sub = home + "/shut";
                         EXPECT_EQ(::mkdir(sub.c_str(), 0755), 0);
                         path = file = sub + "/mine.txt";
                         WriteFileBytes(file, OldBytes());
                         Own(file, 0644);
                         Own(sub, 0555);
                     }},
        ReadOnlyCase{"LinkToOwnReadOnlyFile",
                     [](const std::string& home, std::string& path, std::string& file) {
                         file = home + "/mine.txt";
                         path = home + "/link";
                         WriteFileBytes(file, OldBytes());
                         Own(file, 0444);
                         EXPECT_EQ(::symlink("mine.txt", path.c_str()), 0);
                         Own(path, 0);
                     }},
        ReadOnlyCase{"LinkIntoOwnReadOnlyFolder",
                     [](const std::string& home, std::string& path, std::string& file) {
                         // The link's folder may be written, the file's not:
                         // the file cannot be replaced where it is.
                         const std::string sub = home + "/shut";
                         EXPECT_EQ(::mkdir(sub.c_str(), 0755), 0);
                         file = sub + "/mine.txt";
                         path = home + "/link";
                         WriteFileBytes(file, OldBytes());
                         Own(file, 0644);
                         Own(sub, 0555);
                         EXPECT_EQ(::symlink("shut/mine.txt", path.c_str()), 0);
                         Own(path, 0);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------- a flush that fails

// Runs body in a child in which every fsync and fdatasync fails with EIO,
// as on a disk that reports a write error only when the data is flushed.
// "skip: ..." where the kernel has no system-call filters.
std::string WhereFlushesFail(const std::function<std::string()>& body) {
#if defined(__x86_64__)
    constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
    constexpr unsigned kArch = 0;
#endif
    std::string text;
    int status = RunInChild(
        [&]() -> std::string {
            if (kArch == 0)
                return "skip: no system-call filter written for this machine";
            sock_filter code[] = {
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 2, 0),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 1, 0),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
            };
            sock_fprog prog{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
            if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
                ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0)
                return "skip: no system-call filter (" + std::string(std::strerror(errno)) + ")";
            if (::fsync(STDOUT_FILENO) == 0 || errno != EIO)
                return "skip: the filter did not take";
            return body();
        },
        text);
    EXPECT_EQ(status, 0);
    return text;
}

struct FlushCase {
    const char* name;
    // Makes the file the save replaces, below the folder.
    std::function<void(const std::string& folder, const std::string& path)> make;
};

class FlushFails : public ::testing::TestWithParam<FlushCase> {};

// The new bytes never reached the disk for sure: the save says so, keeps
// the text modified, and the old file stays whole with nothing beside it.
TEST_P(FlushFails, SaveReportsItAndKeepsTheOldFile) {
    ScratchDir dir;
    const std::string path = dir / "letter.txt";
    GetParam().make(dir.path(), path);
    const std::vector<std::string> before = dir.Entries();
    const std::string text = WhereFlushesFail([&] {
        Editor ed;
        return ed.Outcome(ed.doc.OnSaveDocument(path));
    });
    if (text.rfind("skip:", 0) == 0)
        GTEST_SKIP() << text;
    EXPECT_EQ(text, Expected(FALSE, "An unexpected error occurred while writing " + path + ".", TRUE));
    EXPECT_EQ(ReadFileBytes(path), OldBytes());
    EXPECT_EQ(dir.Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlushFails,
    ::testing::Values(
        // A new file renamed over the old one: its flush fails at Close.
        FlushCase{"FileOfItsOwn",
                  [](const std::string&, const std::string& path) { WriteFileBytes(path, OldBytes()); }},
        // Written in place, the old bytes kept aside first: that copy's
        // flush fails before the file is touched.
        FlushCase{"FileWithASecondLink",
                  [](const std::string& folder, const std::string& path) {
                      WriteFileBytes(path, OldBytes());
                      EXPECT_EQ(::link(path.c_str(), (folder + "/second name").c_str()), 0);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------- gone between dialog and read

struct GoneCase {
    const char* name;
    // Changes the chosen file after the dialog named it.
    std::function<void(const std::string& path)> change;
};

class GoneBeforeTheRead : public ::testing::TestWithParam<GoneCase> {};

TEST_P(GoneBeforeTheRead, NothingChangesButTheMessage) {
    const GoneCase& c = GetParam();
    for (BOOL modified : {FALSE, TRUE}) {
        for (bool open : {true, false}) {
            SCOPED_TRACE(std::string(open ? "File Open" : "UUENCODE From File") +
                         (modified ? ", modified" : ""));
            ScratchDir dir;
            ASSERT_EQ(::mkdir((dir / "mail").c_str(), 0755), 0);
            const std::string path = dir / "mail/chosen.txt";
            WriteFileBytes(path, OldBytes());
            Editor ed(modified);
            const std::string before = TextOf(ed.doc);
            c.change(path);

            BOOL ok = FALSE;
            if (open) {
                ok = ed.doc.OnOpenDocument(path);
            } else {
                DWORD length = 7;
                HGLOBAL h = ed.doc.ReadFileBlock(path, length);
                ok = h != nullptr;
                GlobalFree(h);
                EXPECT_EQ(length, 0u);
            }
            EXPECT_EQ(ed.Outcome(ok), Expected(FALSE, path + kNotFound, modified));
            EXPECT_EQ(TextOf(ed.doc), before);
            EXPECT_TRUE(ed.view.hints.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoneBeforeTheRead,
    ::testing::Values(
        GoneCase{"Removed", [](const std::string& p) { EXPECT_EQ(::unlink(p.c_str()), 0); }},
        GoneCase{"ReplacedByADanglingLink",
                 [](const std::string& p) {
                     EXPECT_EQ(::unlink(p.c_str()), 0);
                     EXPECT_EQ(::symlink("moved-away.txt", p.c_str()), 0);
                 }},
        GoneCase{"ReplacedByAFolder",
                 [](const std::string& p) {
                     EXPECT_EQ(::unlink(p.c_str()), 0);
                     EXPECT_EQ(::mkdir(p.c_str(), 0755), 0);
                 }},
        GoneCase{"FolderRemoved",
                 [](const std::string& p) {
                     EXPECT_EQ(::unlink(p.c_str()), 0);
                     EXPECT_EQ(::rmdir(p.substr(0, p.rfind('/')).c_str()), 0);
                 }},
        GoneCase{"FolderReplacedByAFile",
                 [](const std::string& p) {
                     const std::string folder = p.substr(0, p.rfind('/'));
                     EXPECT_EQ(::unlink(p.c_str()), 0);
                     EXPECT_EQ(::rmdir(folder.c_str()), 0);
                     WriteFileBytes(folder, "now a file");
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
