/*
 * Runs child programs for the tests and collects their exit status, output and error text. The
 * four runners share one path: make the streams, start the child through Spawn, close the
 * descriptors they made, then wait and read the files back. They differ in what feeds the child's
 * input and in whether its output goes to a file or a pipe. The rest is small file and folder
 * helpers, some of which the runners use themselves.
 */
#include "support/peer_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace {
std::string TempRoot() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// A temporary file for one stream of the child; unlinked by the caller.
int MakeTempFile(std::string* path) {
    std::string name = TempRoot() + "/vellora-peer.XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("mkostemp: " + std::string(std::strerror(errno)));
    *path = name;
    return fd;
}

// Close-on-exec matters for the pipes: a child that inherited the write end of its own input pipe
// would never see the end of its input. The copies Spawn makes with dup2 do not carry the flag and
// stay open.
void MakePipe(int fds[2]) {
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
}

// Starts argv in cwd with the three descriptors as its standard streams;
// gives posix_spawnp's result.
int Spawn(const std::vector<std::string>& argv, const std::string& cwd, int inFd, int outFd,
          int errFd, pid_t* pPid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inFd, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int rc = posix_spawnp(pPid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

// Gives the exit code, or -1 for a child ended by a signal. A wait interrupted by a signal handler
// is taken up again.
int WaitStatus(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& cwd,
                         const std::string& input) {
    // Files rather than pipes: the child can write any amount without the
    // parent reading at the same time.
    std::string inPath, outPath, errPath;
    const int inFd = MakeTempFile(&inPath);
    const int outFd = MakeTempFile(&outPath);
    const int errFd = MakeTempFile(&errPath);
    if (!input.empty() && write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        throw std::runtime_error("cannot write the child's input");
    // The child's descriptor shares this file offset: after writing 5 bytes it stands at 5, and
    // without the rewind the child would find end of file at once.
    lseek(inFd, 0, SEEK_SET);

    pid_t pid = 0;
    const int rc = Spawn(argv, cwd, inFd, outFd, errFd, &pid);
    close(inFd);
    close(outFd);
    close(errFd);
    ProcessResult result;
    if (rc == 0) {
        result.status = WaitStatus(pid);
    } else {
        // posix_spawnp returns the error number instead of reporting it through errno, hence
        // strerror of rc.
        result.err = "cannot start " + argv[0] + ": " + std::strerror(rc);
    }
    result.out = ReadFileBytes(outPath);
    if (rc == 0)
        result.err = ReadFileBytes(errPath);
    unlink(inPath.c_str());
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return result;
}

// inFd stays the caller's: it is passed on as the child's input and not closed here. The child
// shares its offset, so it reads on from where the caller left it.
ProcessResult RunProcessOnFd(const std::vector<std::string>& argv, const std::string& cwd, int inFd) {
    std::string outPath, errPath;
    const int outFd = MakeTempFile(&outPath);
    const int errFd = MakeTempFile(&errPath);
    pid_t pid = 0;
    const int rc = Spawn(argv, cwd, inFd, outFd, errFd, &pid);
    close(outFd);
    close(errFd);
    ProcessResult result;
    if (rc == 0) {
        result.status = WaitStatus(pid);
        result.err = ReadFileBytes(errPath);
    } else {
        result.err = "cannot start " + argv[0] + ": " + std::strerror(rc);
    }
    result.out = ReadFileBytes(outPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return result;
}

// Calls whileHeld once, after the first bytes have arrived and before more are read, so a child
// with enough output left blocks on the full pipe meanwhile. A child that writes nothing never
// triggers the call. The child's input is an empty file.
ProcessResult RunProcessHoldingOutput(const std::vector<std::string>& argv, const std::string& cwd,
                                      const std::function<void()>& whileHeld) {
    std::string inPath, errPath;
    const int inFd = MakeTempFile(&inPath);
    const int errFd = MakeTempFile(&errPath);
    int pipeFds[2];
    MakePipe(pipeFds);
    pid_t pid = 0;
    const int rc = Spawn(argv, cwd, inFd, pipeFds[1], errFd, &pid);
    close(inFd);
    close(errFd);
    // While the parent holds a write end, read cannot report end of file and the loop below would
    // not end. When the start failed, no writer is left and the loop ends at once.
    close(pipeFds[1]);
    ProcessResult result;
    bool held = false;
    char buf[65536];
    for (;;) {
        const ssize_t got = read(pipeFds[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        result.out.append(buf, std::size_t(got));
        if (!held) {
            held = true;
            whileHeld();
        }
    }
    close(pipeFds[0]);
    if (rc == 0) {
        result.status = WaitStatus(pid);
        result.err = ReadFileBytes(errPath);
    } else {
        result.err = "cannot start " + argv[0] + ": " + std::strerror(rc);
    }
    unlink(inPath.c_str());
    unlink(errPath.c_str());
    return result;
}

// Sends input in writes of at most nChunk bytes: 10 bytes with nChunk 4 go as 4, 4 and 2 if the
// pipe takes each whole. Output goes to files, so the child cannot block on it while the parent is
// still writing.
ProcessResult RunProcessThroughPipe(const std::vector<std::string>& argv, const std::string& cwd,
                                    const std::string& input, std::size_t nChunk) {
    std::string outPath, errPath;
    const int outFd = MakeTempFile(&outPath);
    const int errFd = MakeTempFile(&errPath);
    int pipeFds[2];
    MakePipe(pipeFds);
    pid_t pid = 0;
    const int rc = Spawn(argv, cwd, pipeFds[0], outFd, errFd, &pid);
    close(pipeFds[0]);
    close(outFd);
    close(errFd);

    ProcessResult result;
    if (rc == 0) {
        // A child that stops reading early must not end the test program.
        void (*oldPipe)(int) = std::signal(SIGPIPE, SIG_IGN);
        for (std::size_t at = 0; at < input.size();) {
            const std::size_t n = std::min(nChunk, input.size() - at);
            const ssize_t put = write(pipeFds[1], input.data() + at, n);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                break;
            at += std::size_t(put);
        }
        // Closed before the wait: a child reading to the end of its input would otherwise never
        // exit, and the parent would wait for it forever.
        close(pipeFds[1]);
        std::signal(SIGPIPE, oldPipe);
        result.status = WaitStatus(pid);
        result.err = ReadFileBytes(errPath);
    } else {
        close(pipeFds[1]);
        result.err = "cannot start " + argv[0] + ": " + std::strerror(rc);
    }
    result.out = ReadFileBytes(outPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return result;
}

std::string VelloraToolPath() {
    const char* build = std::getenv("VELLORA_BUILD_DIR");
    if (build && *build)
        return std::string(build) + "/src/cli/vellora-tool";
    // Started by hand: this program is <build>/tests/test_tools.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::string();
    return (self.parent_path().parent_path() / "src/cli/vellora-tool").string();
}

TempDir::TempDir() {
    std::string name = TempRoot() + "/vellora-test.XXXXXX";
    if (!mkdtemp(name.data()))
        throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    m_path = name;
}

TempDir::~TempDir() {
    // The overload with an error code does not throw for a failed removal; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// lstat does not follow links, so a symbolic link whose target is missing counts as existing.
bool FileExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> ListFolder(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order; sorting lets callers compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}
