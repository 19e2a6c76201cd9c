// One table of places a file can be written to, run against every program
// path that writes one (document Save, UUDECODE To File, the settings file,
// vellora-tool uudecode -o), as the superuser and as the unprivileged user
// "nobody". Every write runs in a child process, so that limits, another
// user and a kill stay there. After each: the right bytes (new ones, or the
// old ones whole), devices and pipes still what they were, owner, mode and
// links kept, and no file left beside the target.
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <random>
#include <thread>

#include "framework/files/profile.h"
#include "framework/files/save_file.h"
#include "res/resource.h"
#include "support/peer_process.h"
#include "support/uu_test_util.h"
#include "view/view_fixture.h"

namespace {
constexpr uid_t NOBODY = 65534;
const std::string kOld = "the old contents\r\nof the file\r\n";
constexpr rlim_t LIMIT = 10 * 512;  // far inside every new content, above the old

// What a failed write must have said.
enum class Said { nothing, diskFull, readOnly, noReader };

// ---- the callers ----

struct Outcome {
    bool ok = false;
    std::string message;  // the message box, or the tool's standard error
};

struct Caller {
    const char* name;
    std::string bytes;  // what the target holds after a successful write
    // rlimit: a file size limit that the caller sets itself (a program it
    // starts); 0 for the callers that run in the writing process.
    std::function<Outcome(const std::string& path, rlim_t limit)> write;
    bool limitsItself = false;
};

std::string NewText() {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + std::to_string(i) + " of the new text\n";
    return text;
}

std::string NewData() {
    std::mt19937 rng(1212);
    return RandomBytes(rng, 40000);
}

std::string SettingsValue() { return std::string(30000, 'v'); }

Outcome FromMessages(bool ok, const CRecordingAppHost& app) {
    Outcome o;
    o.ok = ok;
    for (const auto& box : app.m_messageBoxes)
        o.message += box.text + "|";
    return o;
}

std::vector<Caller> Callers() {
    std::vector<Caller> callers;
    callers.push_back({"document Save", WithCrLf(NewText()),
                       [](const std::string& path, rlim_t) {
                           CViewHarness h;
                           h.m_doc.OnNewDocument();
                           h.Load(NewText());
                           bool ok = h.m_doc.OnSaveDocument(path);
                           return FromMessages(ok, h.m_platform.m_app);
                       }});
    callers.push_back({"UUDECODE To File", NewData(),
                       [](const std::string& path, rlim_t) {
                           CViewHarness h;
                           h.m_doc.OnNewDocument();
                           h.Load(Encode(NewData(), "attached.bin"));
                           h.m_platform.m_dialogs.QueueFileName(path);
                           h.m_view.OnCmdMsg(ID_UUDECODE_FILE, nullptr);
                           // The command tells success only by saying nothing.
                           Outcome o = FromMessages(true, h.m_platform.m_app);
                           o.ok = o.message.empty();
                           return o;
                       }});
    callers.push_back({"settings file", "[Settings]\nKey=" + SettingsValue() + "\n",
                       [](const std::string& path, rlim_t) {
                           CProfile profile(path);
                           profile.WriteProfileString("Settings", "Key", SettingsValue());
                           Outcome o;
                           o.ok = profile.Save() != FALSE;
                           return o;
                       }});
    callers.push_back({"vellora-tool uudecode -o", NewData(),
                       [](const std::string& path, rlim_t limit) {
                           // The input lives outside the folder under test;
                           // the limit holds for the tool alone (the shell's
                           // ulimit counts blocks of 512 bytes).
                           std::vector<std::string> argv = {VelloraToolPath(), "uudecode", "-o", path};
                           if (limit)
                               argv.insert(argv.begin(), {"/bin/sh", "-c",
                                                          "ulimit -f " + std::to_string(limit / 512) +
                                                              " && exec \"$0\" \"$@\""});
                           const ProcessResult r = RunProcess(argv, "/", Encode(NewData(), "attached.bin"));
                           Outcome o;
                           o.ok = r.status == 0;
                           o.message = r.status < 0 ? std::string("killed") : r.err;
                           if (r.status > 2)
                               o.message += " (status " + std::to_string(r.status) + ")";
                           return o;
                       },
                       true});
    return callers;
}

// The words a failure must show, per caller (the settings file says nothing).
bool SaidRightly(const Caller& caller, Said said, const std::string& path, const std::string& message) {
    const std::string name = caller.name;
    if (said == Said::nothing || name == "settings file")
        return message.empty();
    if (name == "vellora-tool uudecode -o") {
        const char* words = said == Said::diskFull   ? ""  // size limit or full device
                            : said == Said::readOnly ? "it is read-only"
                                                     : "no program is reading the pipe";
        return message.rfind("vellora-tool uudecode: cannot write '" + path + "': ", 0) == 0 &&
               message.find(words) != std::string::npos &&
               (said != Said::diskFull || message.find("No space left") != std::string::npos ||
                message.find("too large") != std::string::npos) &&
               std::count(message.begin(), message.end(), '\n') == 1;
    }
    switch (said) {
    case Said::diskFull: return message == "Destination disk drive is full.|";
    case Said::readOnly:
        return message == "Unable to write to " + path + ", it is read-only or opened by someone else.|";
    case Said::noReader: return message == "An unexpected error occurred while writing " + path + ".|";
    default: return message.empty();
    }
}

// ---- running a write in a child ----

struct ChildLimits {
    uid_t user = 0;        // 0: stay who we are
    rlim_t fileSize = 0;   // 0: no limit
    bool killAtLimit = false;
};

void KillSelf(int) { ::kill(::getpid(), SIGKILL); }

// Runs the write in a forked child. Outcome.ok false and message
// "killed" when the child died by a signal.
Outcome WriteInChild(const Caller& caller, const std::string& path,
                     const ChildLimits& limits) {
    int fds[2];
    if (::pipe(fds) != 0)
        return Outcome{false, "no pipe"};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(60);  // a write that waits forever fails the case, not the run
        bool ready = true;
        if (limits.user != 0)
            ready = ::setgroups(0, nullptr) == 0 && ::setgid(limits.user) == 0 &&
                    ::setuid(limits.user) == 0;
        if (limits.fileSize && !caller.limitsItself) {
            rlimit core{0, 0};
            ::setrlimit(RLIMIT_CORE, &core);
            // Past the limit a write fails (EFBIG), or, for a kill, the
            // process is killed on the spot in the middle of its write.
            std::signal(SIGXFSZ, limits.killAtLimit ? KillSelf : SIG_IGN);
            rlimit size{limits.fileSize, limits.fileSize};
            ready = ready && ::setrlimit(RLIMIT_FSIZE, &size) == 0;
        }
        if (limits.fileSize && caller.limitsItself) {
            rlimit core{0, 0};
            ::setrlimit(RLIMIT_CORE, &core);
            // Inherited by the program: SIG_IGN turns the signal into EFBIG;
            // the default kills it in the middle of its write.
            std::signal(SIGXFSZ, limits.killAtLimit ? SIG_DFL : SIG_IGN);
        }
        Outcome o{false, "cannot prepare the child"};
        try {
            if (ready)
                o = caller.write(path, caller.limitsItself ? limits.fileSize : 0);
        } catch (const std::exception& e) {
            o.message = std::string("exception: ") + e.what();
        }
        const std::string reply = std::string(o.ok ? "1" : "0") + o.message;
        if (::write(fds[1], reply.data(), reply.size()) != ssize_t(reply.size()))
            _exit(1);
        _exit(0);
    }
    ::close(fds[1]);
    std::string reply;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        reply.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || reply.empty())
        return Outcome{false, "killed"};
    // The tool, killed in its own process, is reported the same way.
    return Outcome{reply[0] == '1', reply.substr(1)};
}

// ---- the places ----

struct Place {
    std::string target;                  // the path handed to the caller
    std::vector<std::string> watched;    // names that must hold the target's bytes
};

void Own(const std::string& path, uid_t uid) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(path.c_str(), uid, uid), 0) << path;
    }
}

struct Scenario {
    const char* name;
    bool needsRoot;            // mknod
    rlim_t fileSize;
    bool kill;
    bool expectOk;
    Said said;
    // Makes the place for a writer running as `writer`.
    std::function<Place(const std::string& folder, uid_t writer)> setup;
};

std::string Old(const std::string& folder, const std::string& name, uid_t owner, mode_t mode = 0644) {
    const std::string path = folder + "/" + name;
    WriteFileBytes(path, kOld);
    ::chmod(path.c_str(), mode);
    Own(path, owner);
    return path;
}

std::string Device(const std::string& folder, const char* name, unsigned minorNumber) {
    const std::string path = folder + "/" + name;
    EXPECT_EQ(::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minorNumber)), 0) << path;
    ::chmod(path.c_str(), 0666);
    return path;
}

std::string Fifo(const std::string& folder, uid_t writer) {
    const std::string path = folder + "/pipe";
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    Own(path, writer);
    return path;
}

const Scenario kScenarios[] = {
    {"NewFile", false, 0, false, true, Said::nothing,
     [](const std::string& f, uid_t) { return Place{f + "/new.txt", {"new.txt"}}; }},
    {"RegularFile", false, 0, false, true, Said::nothing,
     [](const std::string& f, uid_t w) { return Place{Old(f, "letter.txt", w, 0640), {"letter.txt"}}; }},
    {"SymbolicLink", false, 0, false, true, Said::nothing,
     [](const std::string& f, uid_t w) {
         EXPECT_EQ(::mkdir((f + "/real").c_str(), 0755), 0);
         Own(f + "/real", w);
         Old(f + "/real", "notes.txt", w, 0604);
         EXPECT_EQ(::symlink("real/notes.txt", (f + "/link").c_str()), 0);
         Own(f + "/link", w);
         return Place{f + "/link", {"real/notes.txt", "link"}};
     }},
    {"HardLink", false, 0, false, true, Said::nothing,
     [](const std::string& f, uid_t w) {
         const std::string path = Old(f, "one.txt", w);
         EXPECT_EQ(::link(path.c_str(), (f + "/two.txt").c_str()), 0);
         return Place{path, {"one.txt", "two.txt"}};
     }},
    {"FileOfAnotherOwner", false, 0, false, true, Said::nothing,
     [](const std::string& f, uid_t w) {
         // The writer may write it (mode 0666) but does not own it.
         return Place{Old(f, "theirs.txt", w == 0 ? NOBODY : 0, 0666), {"theirs.txt"}};
     }},
    {"NullDevice", true, 0, false, true, Said::nothing,
     [](const std::string& f, uid_t) { return Place{Device(f, "null", 3), {}}; }},
    {"LinkToNullDevice", true, 0, false, true, Said::nothing,
     [](const std::string& f, uid_t w) {
         Device(f, "null", 3);
         EXPECT_EQ(::symlink("null", (f + "/vellora.ini").c_str()), 0);
         Own(f + "/vellora.ini", w);
         return Place{f + "/vellora.ini", {}};
     }},
    {"FullDevice", true, 0, false, false, Said::diskFull,
     [](const std::string& f, uid_t) { return Place{Device(f, "full", 7), {}}; }},
    {"FifoWithReader", false, 0, false, true, Said::nothing,
     [](const std::string& f, uid_t w) { return Place{Fifo(f, w), {}}; }},
    {"FifoWithoutReader", false, 0, false, false, Said::noReader,
     [](const std::string& f, uid_t w) { return Place{Fifo(f, w), {}}; }},
    {"ReadOnlyFile", false, 0, false, false, Said::readOnly,
     [](const std::string& f, uid_t w) { return Place{Old(f, "readonly.txt", w, 0444), {"readonly.txt"}}; }},
    {"SizeLimit", false, LIMIT, false, false, Said::diskFull,
     [](const std::string& f, uid_t w) { return Place{Old(f, "letter.txt", w), {"letter.txt"}}; }},
    {"SizeLimitOnAHardLink", false, LIMIT, false, false, Said::diskFull,
     [](const std::string& f, uid_t w) {
         const std::string path = Old(f, "one.txt", w);
         EXPECT_EQ(::link(path.c_str(), (f + "/two.txt").c_str()), 0);
         return Place{path, {"one.txt", "two.txt"}};
     }},
    {"KilledMidway", false, LIMIT, true, false, Said::nothing,
     [](const std::string& f, uid_t w) { return Place{Old(f, "letter.txt", w), {"letter.txt"}}; }},
    {"KilledMidwayOnAHardLink", false, LIMIT, true, false, Said::nothing,
     [](const std::string& f, uid_t w) {
         const std::string path = Old(f, "one.txt", w);
         EXPECT_EQ(::link(path.c_str(), (f + "/two.txt").c_str()), 0);
         return Place{path, {"one.txt", "two.txt"}};
     }},
};

struct Snapshot {
    bool exists = false;
    struct stat st {};
};

Snapshot Look(const std::string& path, bool follow = false) {
    Snapshot s;
    s.exists = (follow ? ::stat(path.c_str(), &s.st) : ::lstat(path.c_str(), &s.st)) == 0;
    return s;
}

class SaveScenarios : public testing::TestWithParam<Scenario> {
protected:
    void SetUp() override {
        if (VelloraToolPath().empty() || !FileExists(VelloraToolPath()))
            GTEST_SKIP() << "vellora-tool is not built";
        if (GetParam().needsRoot && ::geteuid() != 0)
            GTEST_SKIP() << "mknod needs the superuser";
    }

    void RunOne(const Caller& caller, uid_t writer);
};

void SaveScenarios::RunOne(const Caller& caller, uid_t writer) {
    const Scenario& sc = GetParam();
    SCOPED_TRACE(std::string(caller.name) + (writer == 0 ? " as root" : " as nobody"));
    TempDir dir;
    const std::string folder = dir / "place";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ::chmod(dir.path().c_str(), 0755);
    Own(folder, writer);
    const Place place = sc.setup(folder, writer);
    const std::vector<std::string> before = ListFolder(folder);
    const Snapshot target = Look(place.target, true);

    // A program reading the pipe, started before the write.
    std::string piped;
    std::atomic<bool> writerDone{false};
    std::thread reader;
    const bool withReader = std::string(sc.name) == "FifoWithReader";
    if (withReader) {
        reader = std::thread([&] {
            const int fd = ::open(place.target.c_str(), O_RDONLY | O_NONBLOCK);
            if (fd < 0)
                return;
            char buf[65536];
            for (;;) {
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n > 0)
                    piped.append(buf, size_t(n));
                else if (writerDone)
                    break;
                else
                    ::usleep(1000);
            }
            ::close(fd);
        });
        ::usleep(20000);
    }

    ChildLimits limits{writer, sc.fileSize, sc.kill};
    const Outcome out = WriteInChild(caller, place.target, limits);
    writerDone = true;
    if (reader.joinable())
        reader.join();

    // Devices and pipes stay what they were.
    if (target.exists && !S_ISREG(target.st.st_mode)) {
        const Snapshot now = Look(place.target, true);
        EXPECT_TRUE(now.exists);
        EXPECT_EQ(now.st.st_mode & S_IFMT, target.st.st_mode & S_IFMT);
        EXPECT_EQ(now.st.st_rdev, target.st.st_rdev);
        EXPECT_EQ(ListFolder(folder), before);
    }
    if (withReader) {
        EXPECT_TRUE(piped == caller.bytes) << "the reader got " << piped.size() << " bytes";
    }

    // The tool ignores SIGXFSZ: where the signal kills a process that takes
    // the default, the tool fails with EFBIG like any full disk, says so in
    // one line with status 2, and the target keeps its old bytes.
    if (sc.kill && caller.limitsItself) {
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(SaidRightly(caller, Said::diskFull, place.target, out.message)) << out.message;
        EXPECT_NE(out.message.find("File too large"), std::string::npos) << out.message;
        for (const std::string& name : place.watched)
            EXPECT_TRUE(ReadFileBytes(folder + "/" + name) == kOld) << name;
        EXPECT_EQ(ListFolder(folder), before);
        return;
    }
    if (sc.kill) {
        EXPECT_EQ(out.message, "killed");
        // Old bytes or new ones; a rewrite in place has its old bytes aside.
        for (const std::string& name : place.watched) {
            const std::string bytes = ReadFileBytes(folder + "/" + name);
            const bool whole = bytes == kOld || bytes == caller.bytes;
            const bool backedUp = ListFolder(folder).size() > before.size();
            EXPECT_TRUE(whole || backedUp) << name << " holds " << bytes.size() << " bytes";
        }
        // A later write, with no limit, leaves nothing of the dead one behind.
        const Outcome again = WriteInChild(caller, place.target, ChildLimits{writer, 0, false});
        EXPECT_TRUE(again.ok) << again.message;
        for (const std::string& name : place.watched)
            EXPECT_TRUE(ReadFileBytes(folder + "/" + name) == caller.bytes) << name;
        EXPECT_EQ(ListFolder(folder), before);
        return;
    }

    EXPECT_EQ(out.ok, sc.expectOk) << out.message;
    EXPECT_TRUE(SaidRightly(caller, sc.expectOk ? Said::nothing : sc.said, place.target, out.message))
        << out.message;

    for (const std::string& name : place.watched) {
        const std::string path = folder + "/" + name;
        const std::string bytes = ReadFileBytes(path);
        const std::string& expected = sc.expectOk ? caller.bytes : kOld;
        EXPECT_TRUE(bytes == expected) << name << " holds " << bytes.size() << " bytes";
        const Snapshot now = Look(path, true);
        if (target.exists && S_ISREG(target.st.st_mode)) {
            EXPECT_EQ(now.st.st_mode & 07777, target.st.st_mode & 07777) << name;
            EXPECT_EQ(now.st.st_uid, target.st.st_uid) << name;
            EXPECT_EQ(now.st.st_gid, target.st.st_gid) << name;
        }
    }
    if (place.watched.size() == 2 && std::string(sc.name) != "SymbolicLink") {
        EXPECT_EQ(Look(folder + "/" + place.watched[0]).st.st_ino,
                  Look(folder + "/" + place.watched[1]).st.st_ino)
            << "the hard links still name one file";
    }
    if (std::string(sc.name) == "SymbolicLink") {
        EXPECT_TRUE(S_ISLNK(Look(folder + "/link").st.st_mode));
    }
    std::vector<std::string> after = before;
    if (!target.exists && sc.expectOk) {
        after.push_back("new.txt");
        std::sort(after.begin(), after.end());
    }
    EXPECT_EQ(ListFolder(folder), after) << "nothing is left beside the target";
    if (std::string(sc.name) == "SymbolicLink") {
        EXPECT_EQ(ListFolder(folder + "/real"), std::vector<std::string>{"notes.txt"});
    }
}

TEST_P(SaveScenarios, EveryCallerAsEveryUser) {
    const std::vector<Caller> callers = Callers();
    for (const Caller& caller : callers) {
        RunOne(caller, 0);
        if (::geteuid() == 0)
            RunOne(caller, NOBODY);
    }
}

INSTANTIATE_TEST_SUITE_P(All, SaveScenarios, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) { return info.param.name; });
}  // namespace
