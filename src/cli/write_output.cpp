/*
 * Writes a command's output to standard output or to a file that takes its final form at Commit.
 * CCliOutput takes Open, then any number of Writes, then Commit; after a failure or without a
 * Commit, Abort drops what is pending. Output that must not be seen early waits in a CHeldOutput
 * and is replayed through Put. CCliLineEndsOutput sits in front of it and holds back text with
 * line breaks until the scan of the input has settled which line end to write.
 */
#include "cli/write_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/cli_report.h"
#include "framework/base/exception.h"
#include "framework/files/private_file.h"
#include "framework/files/save_file.h"
#include "framework/i18n/translation.h"

BOOL CliWriteStdout(const BYTE* lpData, size_t nLength) {
    while (nLength > 0) {
        const ssize_t put = write(STDOUT_FILENO, lpData, nLength);
        if (put < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno and would repeat for ever, so it is reported as a full
        // disk.
        if (put <= 0) {
            CliError("cannot write standard output: %s", std::strerror(put < 0 ? errno : ENOSPC));
            return FALSE;
        }
        lpData += put;
        nLength -= size_t(put);
    }
    return TRUE;
}

void CliReportWriteError(LPCSTR lpszPath, const CFileException& e) {
    // An exception without a system error code is reported as a general I/O error.
    const int error = e.m_lOsError > 0 ? int(e.m_lOsError) : EIO;
    const char* cause;
    struct stat st {};
    const bool exists = stat(lpszPath, &st) == 0;
    switch (error) {
    case EEXIST: cause = AfxTr("it exists already"); break;
    case EWOULDBLOCK: cause = AfxTr("another program has it open"); break;
    case ENXIO:
        cause = exists && S_ISFIFO(st.st_mode) ? AfxTr("no program is reading the pipe") : std::strerror(error);
        break;
    case EACCES:
        // The mode bits refused it, or the folder did.
        cause = exists && S_ISREG(st.st_mode) && e.m_cause == CFileException::accessDenied &&
                        (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0
                    ? AfxTr("it is read-only")
                    : std::strerror(error);
        break;
    default: cause = std::strerror(error); break;
    }
    CliError("cannot write '%s': %s", lpszPath, cause);
}

BOOL CliWriteFile(LPCSTR lpszPath, const BYTE* lpData, size_t nLength, BOOL bNoReplace) {
    CFileException e;
    if (!SaveWholeFile(lpszPath, lpData, nLength, &e, bNoReplace ? CSaveFile::modeNoReplace : 0)) {
        CliReportWriteError(lpszPath, e);
        return FALSE;
    }
    return TRUE;
}

// Compares the spelling alone, so another path that leads to the same descriptor is not
// recognised.
bool CliIsStandardOutputName(const char* lpszPath) {
    for (const char* name : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"})
        if (std::strcmp(lpszPath, name) == 0)
            return true;
    return false;
}

CCliOutput::CCliOutput() = default;

CCliOutput::~CCliOutput() { Abort(); }

BOOL CCliOutput::Open(LPCSTR lpszPath, UINT nExtraFlags, BOOL bHoldUntilCommit) {
    if (lpszPath) {
        m_path = lpszPath;
        m_file = std::make_unique<CSaveFile>();
        CFileException e;
        if (!m_file->Open(m_path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | nExtraFlags,
                          &e)) {
            m_file.reset();
            CliReportWriteError(lpszPath, e);
            return FALSE;
        }
    }
    // A new file is seen only at Commit; standard output, a pipe or a
    // device would be seen at once.
    if (bHoldUntilCommit && (!m_file || m_file->GetMethod() == CSaveFile::methodDirect))
        m_held = std::make_unique<CHeldOutput>();
    // Set only once everything has opened; until then Write and Commit refuse.
    m_bOpen = true;
    return TRUE;
}

BOOL CCliOutput::Write(const BYTE* lpData, size_t nLength) {
    if (!m_bOpen)
        return FALSE;
    if (m_held) {
        if (const int err = m_held->Append(lpData, nLength)) {
            CliError("cannot hold the output in a temporary file in %s: %s", TemporaryFolder().c_str(),
                     std::strerror(err));
            Abort();
            return FALSE;
        }
        return TRUE;
    }
    return Put(lpData, nLength);
}

// Sends bytes to their real destination, past any holding: Write uses it when nothing is held, and
// Commit to replay what was.
BOOL CCliOutput::Put(const BYTE* lpData, size_t nLength) {
    if (m_file) {
        try {
            while (nLength > 0) {
                // CFile takes a 32-bit count, so larger data goes in pieces of at most 1 GB: 2.5
                // GB is written as 1, 1 and 0.5.
                const size_t piece = nLength < (1u << 30) ? nLength : (1u << 30);
                m_file->Write(lpData, UINT(piece));
                lpData += piece;
                nLength -= piece;
            }
        } catch (const CFileException& e) {
            Abort();
            CliReportWriteError(m_path.c_str(), e);
            return FALSE;
        }
        return TRUE;
    }
    if (!CliWriteStdout(lpData, nLength)) {
        // What standard output has taken cannot be called back. Closing here makes later Writes
        // and Commit fail without a second error line.
        m_bOpen = false;
        return FALSE;
    }
    return TRUE;
}

BOOL CCliOutput::Commit() {
    if (!m_bOpen)
        return FALSE;
    if (m_held) {
        // Moved out of the member first, because a failing Put calls Abort, which resets m_held
        // and would destroy the object in the middle of its own replay.
        std::unique_ptr<CHeldOutput> held = std::move(m_held);
        // Put gives -1 after its own error line.
        auto put = [](void* context, const BYTE* p, size_t n) {
            return static_cast<CCliOutput*>(context)->Put(p, n) ? 0 : -1;
        };
        const int err = held->Replay(put, this);
        if (err > 0) {
            CliError("cannot read the output held in a temporary file: %s", std::strerror(err));
            Abort();
        }
        if (err != 0)
            return FALSE;
    }
    m_bOpen = false;
    if (m_file) {
        try {
            // Closing can still fail, and then the file is aborted, so a Commit that returns FALSE
            // leaves no file half finished.
            m_file->Close();
        } catch (const CFileException& e) {
            m_file->Abort();
            m_file.reset();
            CliReportWriteError(m_path.c_str(), e);
            return FALSE;
        }
        m_file.reset();
    }
    return TRUE;
}

// Can be called again at no cost: after a Commit or an earlier Abort there is nothing left to
// drop, so the destructor calls it in every case.
void CCliOutput::Abort() {
    if (m_file) {
        m_file->Abort();
        m_file.reset();
    }
    m_held.reset();
    m_bOpen = false;
}

CCliLineEndsOutput::CCliLineEndsOutput(CCliOutput& output, const CLineEndsScan& scan)
    : m_output(output), m_scan(scan) {}

CCliLineEndsOutput::~CCliLineEndsOutput() = default;

// Expects text whose line breaks are LF alone. For CR LF output "a\nb" becomes "a\r\nb", 4 bytes
// from 3, and a CR already before an LF would be doubled.
BOOL CCliLineEndsOutput::Put(const BYTE* lpData, size_t nLength) {
    if (m_scan.Result() == LineEnds::Lf)
        return m_output.Write(lpData, nLength);
    m_expanded.clear();
    for (size_t i = 0; i < nLength; ++i) {
        if (lpData[i] == '\n')
            m_expanded += '\r';
        m_expanded += char(lpData[i]);
    }
    return m_output.Write(reinterpret_cast<const BYTE*>(m_expanded.data()), m_expanded.size());
}

// Emptying m_held before the replay lets the Writes that follow go straight through. A result of
// -1 comes from Put, whose output has already reported the error.
BOOL CCliLineEndsOutput::Flush() {
    if (!m_held)
        return TRUE;
    const std::unique_ptr<CHeldOutput> held = std::move(m_held);
    BOOL bOk = TRUE;
    const int err = held->Replay(
        [](void* context, const BYTE* p, size_t n) {
            auto* self = static_cast<CCliLineEndsOutput*>(context);
            return self->Put(p, n) ? 0 : -1;
        },
        this);
    if (err > 0)
        CliError("cannot read back the held output: %s", std::strerror(err));
    if (err != 0)
        bOk = FALSE;
    return bOk;
}

// Until the scan decides, text without an LF is the same in either form and may pass. Once
// something is held, all that follows is held too, to keep the order: of "ab", "c\n" and "d", the
// first is written at once and the other two wait.
BOOL CCliLineEndsOutput::Write(const BYTE* lpData, size_t nLength) {
    if (m_scan.Decided())
        return Flush() && Put(lpData, nLength);
    if (!m_held && !std::memchr(lpData, '\n', nLength))
        return m_output.Write(lpData, nLength);
    if (!m_held)
        m_held = std::make_unique<CHeldOutput>();
    if (const int err = m_held->Append(lpData, nLength)) {
        CliError("cannot hold the output: %s", std::strerror(err));
        return FALSE;
    }
    return TRUE;
}

// By now the whole input should have been read, so the scan's result is final even if it never
// decided early. If the flush fails, the output is not committed.
BOOL CCliLineEndsOutput::Commit() { return Flush() && m_output.Commit(); }
