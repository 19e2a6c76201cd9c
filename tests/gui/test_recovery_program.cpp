// The real program under X: typed text survives a kill -9. The editor is
// started on its own Xvfb, text is typed into its window with xdotool (the
// X test extension, as a keyboard would), the process is killed with
// SIGKILL two seconds after the last key, and the next start offers the
// text; Return takes the default answer, Recover. The recovered text must
// then be in the document: typing goes on at its end, and a second kill
// leaves both parts in the same recovery file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "document/recovery_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool OnPath(const char* name) {
    std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Output of a shell command, without its last line break.
std::string Shell(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[256];
        while (size_t n = std::fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        ::pclose(p);
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const std::string& errFile, int keepFd = -1) {
    std::vector<std::string> env = extraEnv;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        bool overridden = false;
        for (const std::string& x : extraEnv)
            overridden |= kv.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        if (!overridden)
            env.push_back(kv);
    }
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (keepFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void Kill(pid_t& pid) {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

class RealProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* build = std::getenv("VELLORA_BUILD_DIR");
        m_program = build ? std::string(build) + "/src/app/vellora" : "";
        if (m_program.empty() || !fs::exists(m_program))
            GTEST_SKIP() << "the editor is not built (VELLORA_BUILD_DIR)";
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup.sh installs them)";
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path().toStdString();
        // Xvfb picks a free display and writes its number to fd 3.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        m_xvfb = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp"}, {},
                       m_root + "/xvfb.log", fds[1]);
        ::close(fds[1]);
        ASSERT_GT(m_xvfb, 0);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        ASSERT_FALSE(number.empty()) << Shell("cat " + m_root + "/xvfb.log");
        m_display = ":" + number;
    }
    void TearDown() override {
        Kill(m_editor);
        Kill(m_xvfb);
    }

    // lpszLimit: a shell's ulimit -f (blocks of 512 bytes) for the editor alone.
    void StartEditor(const std::vector<std::string>& args = {}, const char* lpszLimit = nullptr) {
        std::vector<std::string> argv = {m_program};
        argv.insert(argv.end(), args.begin(), args.end());
        if (lpszLimit)
            argv.insert(argv.begin(), {"/bin/sh", "-c", std::string("ulimit -f ") + lpszLimit + " && exec \"$0\" \"$@\""});
        m_editor = Spawn(argv,
                         {"DISPLAY=" + m_display, "QT_QPA_PLATFORM=xcb", "HOME=" + m_root,
                          "XDG_CONFIG_HOME=" + m_root + "/config", "XDG_STATE_HOME=" + m_root + "/state"},
                         m_root + "/editor.log");
        ASSERT_GT(m_editor, 0);
    }
    // The id of the first visible window whose name matches, waiting for it.
    std::string Window(const std::string& name) {
        return Shell("DISPLAY=" + m_display + " timeout 20 xdotool search --sync --onlyvisible --name '" + name +
                     "' 2>/dev/null | head -n 1");
    }
    void Xdo(const std::string& args) {
        ASSERT_EQ(std::system(("DISPLAY=" + m_display + " xdotool " + args).c_str()), 0) << args;
    }
    std::vector<std::string> RecoveryFiles() {
        std::vector<std::string> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(m_root + "/state/vellora", ec))
            if (e.path().extension() == ".vrec")
                files.push_back(e.path().string());
        return files;
    }
    std::string RecoveredText(const std::string& file) {
        CRecoveredText rec;
        std::string why;
        EXPECT_TRUE(ReadRecoveryFile(file, rec, why)) << why;
        EXPECT_EQ(rec.strPath, "");
        return rec.text;
    }

    QTemporaryDir m_dir;
    std::string m_root, m_program, m_display;
    pid_t m_xvfb = -1;
    pid_t m_editor = -1;
};

}  // namespace

TEST_F(RealProgramTest, TextTypedBeforeAKillIsRecoveredAtTheNextStart) {
    StartEditor();
    std::string main = Window("^CJK Vellora");
    ASSERT_FALSE(main.empty()) << Shell("cat " + m_root + "/editor.log");
    Xdo("windowfocus --sync " + main);
    Xdo("type --delay 15 'Dear Li, the mail'");
    // The last key is at most two seconds old when the process dies.
    std::this_thread::sleep_for(2s);
    Kill(m_editor);
    std::vector<std::string> files = RecoveryFiles();
    ASSERT_EQ(files.size(), 1u) << Shell("cat " + m_root + "/editor.log");
    EXPECT_EQ(RecoveredText(files[0]), "Dear Li, the mail");

    StartEditor();
    std::string prompt = Window("^Vellora Windows Application$");
    ASSERT_FALSE(prompt.empty()) << Shell("cat " + m_root + "/editor.log");
    Xdo("windowfocus --sync " + prompt);
    Xdo("key Return");
    main = Window("^CJK Vellora - untitled");
    ASSERT_FALSE(main.empty());
    Xdo("windowfocus --sync " + main);
    Xdo("key ctrl+End");
    Xdo("type --delay 15 ' is here'");
    std::this_thread::sleep_for(2s);
    Kill(m_editor);
    // The recovered document went on in the same file.
    EXPECT_EQ(RecoveryFiles(), files);
    EXPECT_EQ(RecoveredText(files[0]), "Dear Li, the mail is here");
}

// Under ulimit -f the recovery writer meets the limit with the first key:
// the write fails (SIGXFSZ is ignored), the editor says so once and goes
// on; the typed text is still there to save.
TEST_F(RealProgramTest, TheFileSizeLimitIsANoticeNotAKill) {
    const std::string big = m_root + "/big.txt";
    {
        std::string text;
        while (text.size() < 100000)
            text += "A line of the long mail, to make it larger than the limit.\n";
        FILE* f = std::fopen(big.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    StartEditor({big}, "64");  // 32 KiB
    std::string main = Window("^CJK Vellora - big.txt");
    ASSERT_FALSE(main.empty()) << Shell("cat " + m_root + "/editor.log");
    Xdo("windowfocus --sync " + main);
    Xdo("type --delay 15 'x'");
    std::this_thread::sleep_for(3s);
    int status = 0;
    EXPECT_EQ(::waitpid(m_editor, &status, WNOHANG), 0) << "the editor died: status " << status;
    const std::string log = Shell("cat " + m_root + "/editor.log");
    EXPECT_NE(log.find("unsaved text is no longer kept"), std::string::npos) << log;
    EXPECT_NE(log.find("File too large"), std::string::npos) << log;
    // The editor still answers.
    Xdo("type --delay 15 'y'");
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(::waitpid(m_editor, &status, WNOHANG), 0) << "the editor died: status " << status;
}

