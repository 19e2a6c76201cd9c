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

BOOL CliWriteStdout(const BYTE* lpData, DWORD dwLength) {
    if (!WriteAll(STDOUT_FILENO, lpData, dwLength)) {
        CliError("cannot write standard output: %s", std::strerror(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL CliWriteFile(LPCSTR lpszPath, const BYTE* lpData, DWORD dwLength) {
    const std::string path = lpszPath;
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

    std::string temp = FolderOf(path) + "/.vellora-tool.XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        CliError("cannot create a file in '%s': %s", FolderOf(path).c_str(), std::strerror(errno));
        return FALSE;
    }
    bool ok = WriteAll(fd, lpData, dwLength) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temp.c_str(), lpszPath) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        CliError("cannot write '%s': %s", lpszPath, std::strerror(error));
        return FALSE;
    }
    return TRUE;
}
