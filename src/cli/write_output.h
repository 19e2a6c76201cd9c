// Writing the tool's output: to standard output, or to a file by the rules of
// CSaveFile (replaced whole or left as it was; devices and pipes written in
// place; links, owners and hard links kept). Errors are reported here, with
// their real cause.
#pragma once
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "document/line_ends.h"
#include "framework/base/types.h"

class CFileException;
class CHeldOutput;
class CSaveFile;

// "-", "/dev/stdout", "/dev/fd/1" and "/proc/self/fd/1": names of standard
// output, which is then written as it stands (appended to, or into a pipe),
// never replaced by a new file.
bool CliIsStandardOutputName(const char* lpszPath);

// One output written in pieces, for the subcommands that stream: Open, any
// number of Write, then Commit (or Abort, which a destructor without Commit
// also does). A file goes through CSaveFile, so Abort leaves it as it was.
// Standard output, and a pipe or a device named as the file, are written as
// the bytes come, or, with bHoldUntilCommit, held (CHeldOutput: a few MiB of
// memory, then a private temporary file) and written out at Commit, so that
// an output found wrong at the end is never seen by any reader.
class CCliOutput {
public:
    CCliOutput();
    ~CCliOutput();
    CCliOutput(const CCliOutput&) = delete;
    CCliOutput& operator=(const CCliOutput&) = delete;

    // lpszPath nullptr: standard output. nExtraFlags: CSaveFile open flags
    // (modeNoReplace). FALSE after an error line.
    BOOL Open(LPCSTR lpszPath, UINT nExtraFlags = 0, BOOL bHoldUntilCommit = FALSE);
    BOOL Write(const BYTE* lpData, size_t nLength);
    BOOL Commit();
    void Abort();

private:
    // Writes on to the file or standard output; FALSE after an error line.
    BOOL Put(const BYTE* lpData, size_t nLength);

    std::string m_path;  // empty for standard output
    std::unique_ptr<CSaveFile> m_file;
    std::unique_ptr<CHeldOutput> m_held;
    bool m_bOpen = false;
};

// An output written as the editor saves a text, line breaks as the input's
// (line_ends.h): it takes the text with LF alone for every line break and
// writes each as CR LF, unless every line break of the input was LF alone.
// The scan (fed by CCliInput::FollowLineEnds) has seen the input before the
// output made of it comes. Until it has seen a CR LF, which decides, the
// output from its first line break on is held (CHeldOutput: a few MiB of
// memory, then a private temporary file), so that memory stays flat and a
// text without a line break still streams.
class CCliLineEndsOutput {
public:
    CCliLineEndsOutput(CCliOutput& output, const CLineEndsScan& scan);
    ~CCliLineEndsOutput();
    BOOL Write(const BYTE* lpData, size_t nLength);
    // Writes what is held, then commits the output.
    BOOL Commit();

private:
    BOOL Put(const BYTE* lpData, size_t nLength);  // with the line ends decided
    BOOL Flush();

    CCliOutput& m_output;
    const CLineEndsScan& m_scan;
    std::unique_ptr<CHeldOutput> m_held;
    std::string m_expanded;
};

// All nLength bytes, whatever their number; FALSE after an error line.
BOOL CliWriteStdout(const BYTE* lpData, size_t nLength);

// Creates or replaces lpszPath with the bytes; with bNoReplace, a name that
// exists already is refused. FALSE after an error line.
BOOL CliWriteFile(LPCSTR lpszPath, const BYTE* lpData, size_t nLength, BOOL bNoReplace = FALSE);

// The error line for a failed CSaveFile open, write or commit on lpszPath.
void CliReportWriteError(LPCSTR lpszPath, const CFileException& e);
