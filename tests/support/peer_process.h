// Running real programs from the tests: vellora-tool and the peers it must
// agree with (GNU uuencode/uudecode, python3), in a private temporary folder.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct ProcessResult {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs argv[0] (looked up in PATH when it holds no '/') in folder cwd with
// the bytes `input` on standard input; waits for it.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& cwd,
                         const std::string& input = std::string());

// The same with standard input a pipe that the bytes are written into in
// write() calls of nChunk bytes each (the last one shorter), so that the
// child's reads see them arrive a piece at a time.
ProcessResult RunProcessThroughPipe(const std::vector<std::string>& argv, const std::string& cwd,
                                    const std::string& input, std::size_t nChunk);

// The same with standard input the descriptor inFd as it stands (its offset
// included), which the caller keeps.
ProcessResult RunProcessOnFd(const std::vector<std::string>& argv, const std::string& cwd, int inFd);

// The same with standard input empty and standard output a pipe: once the
// first bytes of output have arrived, and while the child may be held in a
// write until the pipe is read, runs whileHeld; then reads to the end.
ProcessResult RunProcessHoldingOutput(const std::vector<std::string>& argv, const std::string& cwd,
                                      const std::function<void()>& whileHeld);

// $VELLORA_BUILD_DIR/src/cli/vellora-tool; without the variable, the tool in
// the build folder this test program belongs to; "" when neither is known.
std::string VelloraToolPath();

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// Names in a folder, sorted.
std::vector<std::string> ListFolder(const std::string& path);
