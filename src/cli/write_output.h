// Writing the output: to standard output, or to a file replaced whole (a
// temporary file in the same folder, renamed over the target when all is
// written), so that a failure never leaves a half-written file. Errors are
// reported here.
#pragma once
#include <string>

#include "framework/types.h"

// One output, written in pieces: Open, any number of Write, then Commit (or
// Abort, which a destructor without Commit also does). Every subcommand's
// output goes through this one path.
class CCliOutput {
public:
    CCliOutput() = default;
    ~CCliOutput();
    CCliOutput(const CCliOutput&) = delete;
    CCliOutput& operator=(const CCliOutput&) = delete;

    // lpszPath nullptr: standard output. An existing target keeps its
    // permission bits; a read-only target or a folder is refused.
    BOOL Open(LPCSTR lpszPath);
    BOOL Write(const BYTE* lpData, DWORD dwLength);
    BOOL Commit();
    void Abort();

private:
    int m_fd = -1;
    std::string m_path;  // empty for standard output
    std::string m_temp;
    unsigned m_mode = 0;
};
