/*
 * Sends bytes to standard output or a named file, turning each failure into one error line and a
 * FALSE result. Open settles the route: m_file for a path, m_held for standard output kept back in
 * a temporary file, neither for direct writing; Write and Commit test them in that order. m_bOpen
 * gates both calls, and Commit, Abort or a failed Write clears it. A caller therefore opens,
 * writes and commits, and an object destroyed without Commit aborts.
 */
#include "cli/write_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/cli_report.h"
#include "framework/exception.h"
#include "framework/save_file.h"

BOOL CliWriteStdout(const BYTE* lpData, size_t nLength) {
    while (nLength > 0) {
        const ssize_t put = write(STDOUT_FILENO, lpData, nLength);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A write that returns 0 sets no errno, so ENOSPC stands in for it.
            CliError("cannot write standard output: %s", std::strerror(put < 0 ? errno : ENOSPC));
            return FALSE;
        }
        // A pipe may take only part: of 100 bytes with 60 taken, the loop offers the last 40
        // again.
        lpData += put;
        nLength -= size_t(put);
    }
    return TRUE;
}

void CliReportWriteError(LPCSTR lpszPath, const CFileException& e) {
    // An exception without a positive system error is reported as EIO.
    const int error = e.m_lOsError > 0 ? int(e.m_lOsError) : EIO;
    const char* cause;
    struct stat st {};
    const bool exists = stat(lpszPath, &st) == 0;
    switch (error) {
    case EEXIST: cause = "it exists already"; break;
    case EWOULDBLOCK: cause = "another program has it open"; break;
    case ENXIO:
        cause = exists && S_ISFIFO(st.st_mode) ? "no program is reading the pipe" : std::strerror(error);
        break;
    // Mode 0444 gives "it is read-only"; a 0644 file of another user has a write bit, so it gets
    // the system's text.
    case EACCES:
        // The mode bits refused it, or the folder did.
        cause = exists && S_ISREG(st.st_mode) && e.m_cause == CFileException::accessDenied &&
                        (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0
                    ? "it is read-only"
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

CCliOutput::CCliOutput() = default;

CCliOutput::~CCliOutput() { Abort(); }

BOOL CCliOutput::Open(LPCSTR lpszPath, UINT nExtraFlags, BOOL bHoldUntilCommit) {
    if (!lpszPath) {
        // Only standard output is held back; with a path the flag is not looked at.
        if (bHoldUntilCommit && !(m_held = std::tmpfile())) {
            CliError("cannot make a temporary file: %s", std::strerror(errno));
            return FALSE;
        }
        m_bOpen = true;
        return TRUE;
    }
    m_path = lpszPath;
    m_file = std::make_unique<CSaveFile>();
    CFileException e;
    if (!m_file->Open(m_path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | nExtraFlags,
                      &e)) {
        m_file.reset();
        CliReportWriteError(lpszPath, e);
        return FALSE;
    }
    m_bOpen = true;
    return TRUE;
}

BOOL CCliOutput::Write(const BYTE* lpData, size_t nLength) {
    if (!m_bOpen)
        return FALSE;
    if (m_file) {
        try {
            while (nLength > 0) {
                // The file's Write takes a UINT count, so a larger size_t is split: 2.5 GiB goes
                // as 1, 1 and 0.5 GiB.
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
    if (m_held) {
        if (nLength > 0 && std::fwrite(lpData, 1, nLength, m_held) != nLength) {
            // Reported before Abort, whose fclose could change errno.
            CliError("cannot write a temporary file: %s", std::strerror(errno));
            Abort();
            return FALSE;
        }
        return TRUE;
    }
    if (!CliWriteStdout(lpData, nLength)) {
        // Bytes already written can't be taken back; closing makes Commit fail too.
        m_bOpen = false;
        return FALSE;
    }
    return TRUE;
}

BOOL CCliOutput::Commit() {
    if (!m_bOpen)
        return FALSE;
    m_bOpen = false;
    if (m_file) {
        try {
            m_file->Close();
        } catch (const CFileException& e) {
            m_file->Abort();
            m_file.reset();
            CliReportWriteError(m_path.c_str(), e);
            return FALSE;
        }
        m_file.reset();
        return TRUE;
    }
    if (m_held) {
        std::FILE* held = m_held;
        // The local pointer owns the file from here, so the destructor's Abort won't close it a
        // second time.
        m_held = nullptr;
        std::rewind(held);
        std::unique_ptr<BYTE[]> buf(new BYTE[1u << 20]);
        bool ok = true;
        size_t got;
        while (ok && (got = std::fread(buf.get(), 1, 1u << 20, held)) > 0)
            ok = CliWriteStdout(buf.get(), got);
        // fread gives 0 both at the end and on an error; ferror tells them apart.
        if (ok && std::ferror(held)) {
            CliError("cannot read a temporary file: %s", std::strerror(errno));
            ok = false;
        }
        std::fclose(held);
        return ok;
    }
    // Direct output has already gone out in Write.
    return TRUE;
}

void CCliOutput::Abort() {
    if (m_file) {
        m_file->Abort();
        m_file.reset();
    }
    if (m_held) {
        std::fclose(m_held);
        m_held = nullptr;
    }
    m_bOpen = false;
}
