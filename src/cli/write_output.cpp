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
            CliError("cannot write standard output: %s", std::strerror(put < 0 ? errno : ENOSPC));
            return FALSE;
        }
        lpData += put;
        nLength -= size_t(put);
    }
    return TRUE;
}

void CliReportWriteError(LPCSTR lpszPath, const CFileException& e) {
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
