#include "document/undo_spill.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <new>

namespace {
int OpenFolder(const std::string& strFolder) {
    return ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool IsOwnFolder(int dirfd) {
    struct stat st {};
    return ::fstat(dirfd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
}  // namespace

CUndoSpillFile::~CUndoSpillFile() {
    ::unlink(m_strPath.c_str());
    ::close(m_fd);
}

bool CUndoSpillFile::FolderIsUsable(const std::string& strFolder) {
    if (strFolder.empty())
        return false;
    const int dirfd = OpenFolder(strFolder);
    if (dirfd < 0)
        return false;
    const bool bOwn = IsOwnFolder(dirfd);
    ::close(dirfd);
    return bOwn;
}

std::unique_ptr<CUndoSpillFile> CUndoSpillFile::Write(const std::string& strFolder, const std::string& bytes) {
    if (strFolder.empty())
        return nullptr;
    const int dirfd = OpenFolder(strFolder);
    if (dirfd < 0)
        return nullptr;
    if (!IsOwnFolder(dirfd)) {
        ::close(dirfd);
        return nullptr;
    }
    static std::atomic<unsigned> s_nNext{0};
    const std::string name = "undo-" + std::to_string(::getpid()) + "-" + std::to_string(s_nNext++) + ".step";
    const int fd = ::openat(dirfd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(dirfd);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<CUndoSpillFile> file;
    try {
        file.reset(new CUndoSpillFile(fd, strFolder + "/" + name, bytes.size()));
    } catch (const std::bad_alloc&) {
        ::unlinkat(AT_FDCWD, (strFolder + "/" + name).c_str(), 0);
        ::close(fd);
        return nullptr;
    }
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return nullptr;  // the file goes with the object
        done += std::size_t(n);
    }
    return file;
}

bool CUndoSpillFile::Read(std::string& bytes) const {
    try {
        bytes.resize(m_nBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t done = 0; done < m_nBytes;) {
        const ssize_t n = ::pread(m_fd, bytes.data() + done, m_nBytes - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}
