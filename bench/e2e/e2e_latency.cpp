// End to end: from the X event to the first pixels the program puts on the
// screen, the way a person feels it, the editor side by side with a stock
// QPlainTextEdit program.
//
//     vellora_bench_e2e --vellora PROG --stock PROG --small FILE --big FILE
//                       [--rounds N] [--keys N] [--calibrate-ms N] [--json OUT]
//
// It starts an X server of its own (Xvfb, -displayfd) and a session bus of
// its own (dbus-daemon --session), as a desktop has both, and watches the whole
// screen with the X DAMAGE extension: every drawing request that changes
// pixels (for a Qt program, the backing store's put of an image) is an event.
// Each measurement ends at the first such event after its start:
//   - start: from the fork to the first drawing into the program's window;
//   - keystroke: from an XTest key press ('a') to the first drawing after it,
//     in the small file at its start, and in the big one at its start and its
//     end (Ctrl+End); a BackSpace after each, untimed, puts the text back;
//   - Page Down: from an XTest Page Down from the top of the big file on;
//   - the floor of the keystroke at the start of the big file: a memmove of
//     its whole tail in this process, after the same pause as a key press.
// The programs alternate (the first of a round swaps every round), each
// start in a fresh home folder, and every figure is the median and the worst
// of all rounds (--keys 0: only the starts without a file and with the
// small one). Once per round the stock program runs with a known sleep in
// its key handler: its keystroke minus the plain one should be that sleep.
//
// The caret blinks in both programs, and a blink is a drawing too. A key is
// pressed only just after a blink (or after a quiet of longer than a blink,
// when nothing blinks), so that the next blink is half a flash period away,
// far beyond any measurement.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

double Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "vellora_bench_e2e: %s\n", what.c_str());
    std::exit(1);
}

// ------------------------------------------------------------- the server

struct CServer {
    pid_t pid = -1;
    std::string display;
};

CServer StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0)
        Fail("pipe");
    CServer s;
    s.pid = fork();
    if (s.pid == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        Fail("Xvfb did not start");
    s.display = ":" + number;
    return s;
}

// A session bus of its own for the programs: on a desktop there is always
// one, and without it every Qt program's first menu bar waits for libdbus
// to try and autolaunch one (a wait of its own that varies from start to
// start) before it asks whether the desktop shows menus globally.
struct CBus {
    pid_t pid = -1;
    std::string address;
};

CBus StartSessionBus() {
    int fds[2];
    if (pipe(fds) != 0)
        Fail("pipe");
    CBus b;
    b.pid = fork();
    if (b.pid == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::string fd = "--print-address=" + std::to_string(fds[1]);
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", fd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        b.address += c;
    close(fds[0]);
    if (b.address.empty())
        Fail("dbus-daemon did not start");
    return b;
}

void StopChild(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// ------------------------------------------------------------- the screen

class CScreen {
public:
    explicit CScreen(const std::string& display) {
        m_dpy = XOpenDisplay(display.c_str());
        if (!m_dpy)
            Fail("cannot open display " + display);
        int err, major, minor;
        int xtestBase;
        if (!XTestQueryExtension(m_dpy, &xtestBase, &err, &major, &minor))
            Fail("no XTest");
        if (!XDamageQueryExtension(m_dpy, &m_nDamageBase, &err))
            Fail("no DAMAGE");
        m_root = DefaultRootWindow(m_dpy);
        XSelectInput(m_dpy, m_root, SubstructureNotifyMask);
        m_damage = XDamageCreate(m_dpy, m_root, XDamageReportRawRectangles);
        XSync(m_dpy, False);
    }
    ~CScreen() { XCloseDisplay(m_dpy); }
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    // Every drawing is printed, in ms after the last key press.
    bool m_bTrace = std::getenv("VELLORA_E2E_TRACE") != nullptr;

    // The next event that matters, or NONE at the deadline: a damage (the
    // time it was read in *pAt) or the mapping of a top-level window.
    enum Kind { NONE, DAMAGE, MAPPED };
    Kind Next(double deadline, double* pAt, Window* pMapped = nullptr) {
        for (;;) {
            while (XPending(m_dpy)) {
                XEvent ev;
                XNextEvent(m_dpy, &ev);
                double at = Now();
                if (ev.type == m_nDamageBase + XDamageNotify) {
                    *pAt = at;
                    if (m_bTrace) {
                        const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(ev);
                        std::fprintf(stderr, "  damage %+9.3f ms  %dx%d+%d+%d\n", (at - m_tMark) * 1e3,
                                     d.area.width, d.area.height, d.area.x, d.area.y);
                    }
                    if (++m_nSinceSubtract > 256) {
                        XDamageSubtract(m_dpy, m_damage, None, None);
                        m_nSinceSubtract = 0;
                    }
                    return DAMAGE;
                }
                if (ev.type == MapNotify && !ev.xmap.override_redirect && ev.xmap.event == m_root) {
                    *pAt = at;
                    if (pMapped)
                        *pMapped = ev.xmap.window;
                    return MAPPED;
                }
            }
            double left = deadline - Now();
            if (left <= 0)
                return NONE;
            pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
            poll(&p, 1, int(std::ceil(left * 1000)));
        }
    }

    // Waits until nothing has been drawn for quiet seconds (at most until
    // the deadline); the time of the last drawing.
    double WaitQuiet(double quiet, double limit) {
        double deadline = Now() + limit, last = Now(), at;
        for (;;) {
            double until = std::min(deadline, Now() + quiet);
            Kind k = Next(until, &at);
            if (k == NONE) {
                if (Now() >= deadline)
                    Fail("the screen never went quiet");
                return last;
            }
            if (k == DAMAGE)
                last = at;
        }
    }

    // Waits for a blink of the caret (or for a quiet longer than a blink
    // period when nothing blinks), so that a key pressed now is half a
    // period away from the next one.
    void WaitBlink() {
        WaitQuiet(0.03, 30);
        double at;
        if (Next(Now() + 1.2, &at) == DAMAGE)
            WaitQuiet(0.02, 30);
    }

    // The first drawing after the key's press, in seconds after it.
    double TimeKey(KeySym sym, KeySym modifier = NoSymbol) {
        WaitBlink();
        KeyCode mod = modifier == NoSymbol ? 0 : XKeysymToKeycode(m_dpy, modifier);
        KeyCode code = XKeysymToKeycode(m_dpy, sym);
        if (mod) {
            XTestFakeKeyEvent(m_dpy, mod, True, CurrentTime);
            XSync(m_dpy, False);
        }
        double t0 = Now();
        m_tMark = t0;
        XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
        XFlush(m_dpy);
        double at = 0;
        Kind k;
        while ((k = Next(t0 + 10, &at)) == MAPPED) {
        }
        if (m_bTrace) {
            std::fprintf(stderr, "key %s: %.3f ms, then\n", XKeysymToString(sym), (at - t0) * 1e3);
            WaitQuiet(0.05, 10);
        }
        XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
        if (mod)
            XTestFakeKeyEvent(m_dpy, mod, False, CurrentTime);
        XFlush(m_dpy);
        if (k == NONE)
            Fail("a key press drew nothing in 10 s");
        return at - t0;
    }

    // A key pressed and let go, untimed, and the screen quiet after it.
    void Press(KeySym sym, KeySym modifier = NoSymbol) {
        TimeKey(sym, modifier);
        WaitQuiet(0.1, 120);
    }

    // Gives the window the keyboard and takes the pointer out of it.
    void Focus(Window w) {
        XSetInputFocus(m_dpy, w, RevertToPointerRoot, CurrentTime);
        XTestFakeMotionEvent(m_dpy, DefaultScreen(m_dpy), 1279, 1023, CurrentTime);
        XSync(m_dpy, False);
        WaitQuiet(0.2, 30);
    }

    std::string Geometry(Window w) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(m_dpy, w, &a))
            return "?";
        return std::to_string(a.width) + "x" + std::to_string(a.height);
    }

private:
    Display* m_dpy;
    Window m_root;
    Damage m_damage;
    int m_nDamageBase = 0;
    int m_nSinceSubtract = 0;
    double m_tMark = 0;
};

// ------------------------------------------------------------ the programs

struct Running {
    pid_t pid = -1;
    Window window = 0;
    std::filesystem::path home;
    double startToDamage = 0;
};

class CLauncher {
public:
    CLauncher(CScreen* pScreen, std::string display, std::string bus, std::filesystem::path root)
        : m_pScreen(pScreen), m_display(std::move(display)), m_bus(std::move(bus)), m_root(std::move(root)) {
        std::filesystem::create_directories(m_root / "cache");
    }

    // Starts argv in a home folder of its own; returns once its window has
    // been drawn into, with the time from the fork to that drawing.
    Running Start(const std::vector<std::string>& argv) {
        Running r;
        r.home = m_root / ("home" + std::to_string(++m_nHomes));
        std::filesystem::create_directories(r.home / "config");
        std::filesystem::create_directories(r.home / "state");
        std::filesystem::create_directories(r.home / "data");
        std::filesystem::create_directories(r.home / "runtime");
        std::filesystem::permissions(r.home / "runtime", std::filesystem::perms::owner_all);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const std::string home = r.home.string(), cache = (m_root / "cache").string();
        double t0 = Now();
        r.pid = fork();
        if (r.pid == 0) {
            setenv("DISPLAY", m_display.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            setenv("DBUS_SESSION_BUS_ADDRESS", m_bus.c_str(), 1);
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
            setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
            setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
            setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
            int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 0);
            dup2(devnull, 1);
            execv(args[0], args.data());
            _exit(127);
        }
        double at;
        Window mapped = 0;
        CScreen::Kind k;
        while ((k = Wait(r, t0, &at, &mapped)) != CScreen::MAPPED) {
        }
        r.window = mapped;
        while ((k = Wait(r, t0, &at, &mapped)) != CScreen::DAMAGE) {
        }
        r.startToDamage = at - t0;
        m_pScreen->WaitQuiet(0.3, 180);
        return r;
    }

    void Stop(Running& r) {
        if (r.pid > 0) {
            kill(r.pid, SIGKILL);
            waitpid(r.pid, nullptr, 0);
        }
        std::error_code ec;
        std::filesystem::remove_all(r.home, ec);
        m_pScreen->WaitQuiet(0.05, 30);
        r.pid = -1;
    }

private:
    // The next event of the screen while the program runs, for at most two
    // minutes after its start.
    CScreen::Kind Wait(const Running& r, double t0, double* pAt, Window* pMapped) {
        for (;;) {
            CScreen::Kind k = m_pScreen->Next(std::min(t0 + 120, Now() + 0.1), pAt, pMapped);
            if (k != CScreen::NONE)
                return k;
            int status;
            if (waitpid(r.pid, &status, WNOHANG) == r.pid)
                Fail("the program ended before it drew its window (status " + std::to_string(status) + ")");
            if (Now() > t0 + 120)
                Fail("no window drawn in 120 s");
        }
    }

    CScreen* m_pScreen;
    std::string m_display;
    std::string m_bus;
    std::filesystem::path m_root;
    int m_nHomes = 0;
};

// ------------------------------------------------------------ the figures

using Samples = std::map<std::string, std::vector<double>>;  // row -> seconds

struct Program {
    std::string name;
    std::vector<std::string> argv;  // without a file
};

std::vector<std::string> With(const Program& p, const std::string& file) {
    std::vector<std::string> a = p.argv;
    if (!file.empty())
        a.push_back(file);
    return a;
}

// A block of the big file's size whose whole tail moves up one byte and
// back, as typing a character at its start and deleting it moves it.
class CMoveFloor {
public:
    explicit CMoveFloor(const std::string& path) : m_block(std::filesystem::file_size(path) + 1, 'x') {}
    double Time() {
        double t0 = Now();
        std::memmove(m_block.data() + 1, m_block.data(), m_block.size() - 1);
        double t = Now() - t0;
        std::memmove(m_block.data(), m_block.data() + 1, m_block.size() - 1);
        return t;
    }

private:
    std::vector<char> m_block;
};

// One round of one program: every row once (keystrokes and Page Down
// nKeys times); with pFloor, the move floor after each keystroke at the
// start of the big file.
void Round(CScreen& screen, CLauncher& launcher, const Program& p, const std::string& small,
           const std::string& big, int nKeys, Samples& s, std::string* pGeometry, CMoveFloor* pFloor) {
    Running r = launcher.Start(p.argv);
    s[p.name + "/start_no_file"].push_back(r.startToDamage);
    launcher.Stop(r);

    r = launcher.Start(With(p, small));
    s[p.name + "/start_small_file"].push_back(r.startToDamage);
    if (nKeys == 0) {
        launcher.Stop(r);
        return;
    }
    *pGeometry = screen.Geometry(r.window);
    screen.Focus(r.window);
    for (int i = 0; i < nKeys; ++i) {
        s[p.name + "/key_small_file"].push_back(screen.TimeKey(XK_a));
        screen.Press(XK_BackSpace);
    }
    launcher.Stop(r);

    r = launcher.Start(With(p, big));
    s[p.name + "/start_big_file"].push_back(r.startToDamage);
    screen.Focus(r.window);
    for (int i = 0; i < nKeys; ++i) {
        s[p.name + "/key_big_start"].push_back(screen.TimeKey(XK_a));
        screen.Press(XK_BackSpace);
        // The floor of a keystroke at the start of the one block: the move
        // of its tail alone, here, after the same pause.
        if (pFloor) {
            screen.WaitBlink();
            s["memmove_floor/big_start"].push_back(pFloor->Time());
        }
    }
    screen.Press(XK_End, XK_Control_L);
    for (int i = 0; i < nKeys; ++i) {
        s[p.name + "/key_big_end"].push_back(screen.TimeKey(XK_a));
        screen.Press(XK_BackSpace);
    }
    screen.Press(XK_Home, XK_Control_L);
    for (int i = 0; i < nKeys; ++i) {
        s[p.name + "/page_down_big"].push_back(screen.TimeKey(XK_Next));
        screen.WaitQuiet(0.1, 60);
    }
    launcher.Stop(r);
}

void Calibrate(CScreen& screen, CLauncher& launcher, const Program& p, const std::string& small, int nKeys,
               Samples& s) {
    Running r = launcher.Start(With(p, small));
    screen.Focus(r.window);
    for (int i = 0; i < nKeys; ++i) {
        s[p.name + "/key_small_file"].push_back(screen.TimeKey(XK_a));
        screen.Press(XK_BackSpace);
    }
    launcher.Stop(r);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n == 0 ? NAN : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opt{{"--rounds", "7"}, {"--keys", "3"}, {"--calibrate-ms", "10"}};
    for (int i = 1; i + 1 < argc; i += 2)
        opt[argv[i]] = argv[i + 1];
    for (const char* need : {"--vellora", "--stock", "--small", "--big"})
        if (!opt.count(need))
            Fail(std::string("missing ") + need +
                 "\nusage: vellora_bench_e2e --vellora PROG --stock PROG --small FILE --big FILE "
                 "[--rounds N] [--keys N] [--calibrate-ms N] [--json OUT]");
    const int nRounds = std::atoi(opt["--rounds"].c_str());
    const int nKeys = std::atoi(opt["--keys"].c_str());
    const int nSleep = std::atoi(opt["--calibrate-ms"].c_str());
    signal(SIGPIPE, SIG_IGN);

    CServer server = StartXvfb();
    CBus bus = StartSessionBus();
    int status = 0;
    {
        CScreen screen(server.display);
        char tmpl[] = "/tmp/vellora-e2e-XXXXXX";
        if (!mkdtemp(tmpl))
            Fail("mkdtemp");
        CLauncher launcher(&screen, server.display, bus.address, tmpl);
        const Program programs[2] = {{"vellora", {opt["--vellora"]}}, {"qplaintextedit", {opt["--stock"]}}};
        const Program sleepy{"qplaintextedit_sleep", {opt["--stock"], "--key-sleep-ms", std::to_string(nSleep)}};

        // Untimed: the file's pages and the font caches are warm for both.
        for (const Program& p : programs) {
            if (nKeys == 0)
                break;
            Running r = launcher.Start(With(p, opt["--big"]));
            launcher.Stop(r);
        }
        Samples s;
        std::string geometry[2];
        CMoveFloor floor(opt["--big"]);
        for (int round = 0; round < nRounds; ++round) {
            for (int j = 0; j < 2; ++j) {
                int i = (round + j) % 2;
                Round(screen, launcher, programs[i], opt["--small"], opt["--big"], nKeys, s, &geometry[i],
                      i == 0 ? &floor : nullptr);
            }
            if (nKeys > 0)
                Calibrate(screen, launcher, sleepy, opt["--small"], nKeys, s);
            std::fprintf(stderr, "round %d of %d\n", round + 1, nRounds);
        }
        std::error_code ec;
        std::filesystem::remove_all(tmpl, ec);

        std::string json = "{\n \"rounds\": " + std::to_string(nRounds) + ",\n \"keys\": " +
                           std::to_string(nKeys) + ",\n \"calibrate_ms\": " + std::to_string(nSleep) +
                           ",\n \"window_vellora\": \"" + geometry[0] + "\",\n \"window_qplaintextedit\": \"" +
                           geometry[1] + "\",\n \"rows\": {";
        bool first = true;
        std::printf("%-40s %10s %10s %6s\n", "row", "median ms", "worst ms", "n");
        for (const auto& [row, v] : s) {
            double med = Median(v), worst = *std::max_element(v.begin(), v.end());
            std::printf("%-40s %10.3f %10.3f %6zu\n", row.c_str(), med * 1e3, worst * 1e3, v.size());
            char buf[256];
            std::snprintf(buf, sizeof buf, "%s\n  \"%s\": {\"median\": %.7f, \"worst\": %.7f, \"samples\": [",
                          first ? "" : ",", row.c_str(), med, worst);
            json += buf;
            for (size_t k = 0; k < v.size(); ++k) {
                std::snprintf(buf, sizeof buf, "%s%.7f", k ? ", " : "", v[k]);
                json += buf;
            }
            json += "]}";
            first = false;
        }
        json += "\n }\n}\n";
        std::printf("windows: vellora %s, qplaintextedit %s\n", geometry[0].c_str(), geometry[1].c_str());
        if (opt.count("--json")) {
            FILE* f = std::fopen(opt["--json"].c_str(), "w");
            if (!f || std::fputs(json.c_str(), f) < 0 || std::fclose(f) != 0) {
                std::fprintf(stderr, "cannot write %s\n", opt["--json"].c_str());
                status = 1;
            }
        }
    }
    StopChild(bus.pid);
    StopChild(server.pid);
    return status;
}
