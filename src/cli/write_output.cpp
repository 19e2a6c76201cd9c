#include "cli/write_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli_report.h"

namespace {
// Writes all bytes; false with errno set on failure.
bool WriteAll(int fd, const BYTE* p, DWORD n) {
    while (n > 0) {
        const ssize_t put = write(fd, p, n);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += put;
        n -= static_cast<DWORD>(put);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
}  // namespace

CCliOutput::~CCliOutput() { Abort(); }

BOOL CCliOutput::Open(LPCSTR lpszPath) {
    if (!lpszPath) {
        m_fd = STDOUT_FILENO;
        return TRUE;
    }
    m_path = lpszPath;
    mode_t mode = NewFileMode();
    struct stat st {};
    if (stat(lpszPath, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            CliError("cannot write '%s': %s", lpszPath, std::strerror(EISDIR));
            return FALSE;
        }
        if (access(lpszPath, W_OK) != 0) {
            CliError("cannot write '%s': it is read-only", lpszPath);
            return FALSE;
        }
        mode = st.st_mode & 07777;
    }
    m_mode = mode;
    m_temp = FolderOf(m_path) + "/.vellora-tool.XXXXXX";
    m_fd = mkostemp(m_temp.data(), O_CLOEXEC);
    if (m_fd < 0) {
        CliError("cannot create a file in '%s': %s", FolderOf(m_path).c_str(),
                 std::strerror(errno));
        m_temp.clear();
        return FALSE;
    }
    return TRUE;
}

BOOL CCliOutput::Write(const BYTE* lpData, DWORD dwLength) {
    if (m_fd < 0)
        return FALSE;
    if (WriteAll(m_fd, lpData, dwLength))
        return TRUE;
    if (m_path.empty())
        CliError("cannot write standard output: %s", std::strerror(errno));
    else
        CliError("cannot write '%s': %s", m_path.c_str(), std::strerror(errno));
    Abort();
    return FALSE;
}

BOOL CCliOutput::Commit() {
    if (m_fd < 0)
        return FALSE;
    if (m_path.empty()) {
        m_fd = -1;
        return TRUE;
    }
    bool ok = fchmod(m_fd, mode_t(m_mode)) == 0 && fsync(m_fd) == 0;
    int error = errno;
    if (close(m_fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    m_fd = -1;
    if (ok && rename(m_temp.c_str(), m_path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(m_temp.c_str());
        CliError("cannot write '%s': %s", m_path.c_str(), std::strerror(error));
    }
    m_temp.clear();
    return ok;
}

void CCliOutput::Abort() {
    if (m_fd >= 0 && !m_path.empty()) {
        close(m_fd);
        unlink(m_temp.c_str());
    }
    m_fd = -1;
    m_temp.clear();
}
