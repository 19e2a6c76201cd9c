/*
 * Writes a byte string to a private file and reads it back through a descriptor that stays open
 * for the object's life. Write checks the folder, has CreatePrivateFile make the file, then hands
 * descriptor and name to the object, whose destructor releases both. Both transfer loops pass
 * explicit offsets, so Read can be repeated and does not depend on a file position.
 */
#include "document/undo_spill.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "framework/files/private_file.h"

namespace {
int OpenFolder(const std::string& strFolder) {
    return ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Asks the open descriptor, not the path, so the answer is about the folder actually opened. Mode
// 0755 passes; 0775 fails on the group's write bit.
bool IsOwnFolder(int dirfd) {
    struct stat st {};
    return ::fstat(dirfd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
}  // namespace

CUndoSpillFile::~CUndoSpillFile() {
    // An empty path means the file has no name to remove.
    if (!m_strPath.empty())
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
    ::close(dirfd);
    // Unnamed where the file system allows it, so that nothing stays if the
    // editor dies; else a fresh hidden name made with O_EXCL.
    std::string name;
    const int fd = CreatePrivateFile(strFolder, &name);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<CUndoSpillFile> file;
    // Until the object exists, descriptor and name are this function's to release; name is passed
    // by copy, so the handler can still use it.
    try {
        file.reset(new CUndoSpillFile(fd, name, bytes.size()));
    } catch (const std::bad_alloc&) {
        if (!name.empty())
            ::unlink(name.c_str());
        ::close(fd);
        return nullptr;
    }
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return nullptr;  // the file goes with the object
        // After a short write of 4 bytes out of 10, the next call sends 6 from offset 4.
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
        // Zero means the file ended early; bytes already has its full size by then.
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}
