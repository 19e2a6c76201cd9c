#include "framework/files/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/base/exception.h"

int CFileException::OsErrorToException(int errnum) {
    switch (errnum) {
    case 0:
        return none;
    case ENOENT:
    case ENXIO:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EISDIR:  // a folder where a file was named
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ENOTEMPTY:
        return removeCurrentDir;
    case EMLINK:
        return directoryFull;
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EIO:
    case ENODEV:
        return hardIO;
    case EWOULDBLOCK:
    case EBUSY:
        return sharingViolation;
    case EDEADLK:
    case ENOLCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return generic;
    }
}

void CFileException::ThrowOsError(int errnum, const std::string& fileName) {
    throw CFileException(OsErrorToException(errnum), errnum, fileName);
}

namespace {
void SetError(CFileException* pError, int cause, int errnum, const std::string& path) {
    if (pError) {
        pError->m_cause = cause;
        pError->m_lOsError = errnum;
        pError->m_strFileName = path;
    }
}
}  // namespace

CFile::~CFile() { Abort(); }

BOOL CFile::Open(const std::string& path, UINT nOpenFlags, CFileException* pError) {
    Abort();
    int flags = O_CLOEXEC;
    switch (nOpenFlags & 0x3) {
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
    }
    if (nOpenFlags & modeCreate)
        flags |= O_CREAT;
    // Opening a pipe nobody writes to would wait forever; open without
    // waiting and go back to blocking reads once the file is open.
    flags |= O_NONBLOCK;
    // Truncation waits until the share lock is held, so that a file another
    // program has locked is not emptied by a refused open.
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        int err = errno;
        SetError(pError, CFileException::OsErrorToException(err), err, path);
        return FALSE;
    }

    int fl = ::fcntl(fd, F_GETFL);
    if (fl != -1)
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);

    struct stat st {};
    bool statted = ::fstat(fd, &st) == 0;
    if (statted && S_ISDIR(st.st_mode)) {
        ::close(fd);
        SetError(pError, CFileException::badPath, EISDIR, path);
        return FALSE;
    }

    int lock = 0;
    switch (nOpenFlags & 0x70) {
    case shareExclusive:
    case shareDenyRead: lock = LOCK_EX; break;
    case shareDenyWrite: lock = LOCK_SH; break;
    default: break;
    }
    if (lock && ::flock(fd, lock | LOCK_NB) != 0) {
        int err = errno;
        if (err == EWOULDBLOCK) {
            // Another program holds the file: that is what the access-denied
            // messages ("opened by someone else") describe.
            ::close(fd);
            SetError(pError, CFileException::accessDenied, err, path);
            return FALSE;
        }
        // File systems without locks: open without the share guarantee.
    }

    // Devices and pipes have nothing to truncate.
    if ((nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate) && statted &&
        S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
        int err = errno;
        ::close(fd);
        SetError(pError, CFileException::OsErrorToException(err), err, path);
        return FALSE;
    }

    m_hFile = fd;
    m_strFileName = path;
    SetError(pError, CFileException::none, 0, path);
    return TRUE;
}

std::uint64_t CFile::Seek(std::int64_t lOff, UINT nFrom) {
    int whence = nFrom == end ? SEEK_END : nFrom == current ? SEEK_CUR : SEEK_SET;
    off_t pos = ::lseek(m_hFile, static_cast<off_t>(lOff), whence);
    if (pos < 0) {
        int err = errno;
        throw CFileException(err == EBADF ? CFileException::invalidFile : CFileException::badSeek,
                             err, m_strFileName);
    }
    return static_cast<std::uint64_t>(pos);
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return 0;
    for (;;) {
        ssize_t n = ::read(m_hFile, lpBuf, nCount);
        if (n >= 0)
            return static_cast<UINT>(n);
        if (errno != EINTR)
            CFileException::ThrowOsError(errno, m_strFileName);
    }
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    while (nCount > 0) {
        ssize_t n = ::write(m_hFile, p, nCount);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_strFileName);
        }
        if (n == 0)  // no progress and no error: the medium takes no more
            throw CFileException(CFileException::diskFull, ENOSPC, m_strFileName);
        p += n;
        nCount -= static_cast<UINT>(n);
    }
}

void CFile::Flush() {
    if (m_hFile == hFileNull)
        return;
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Close() {
    if (m_hFile == hFileNull)
        return;
    int fd = m_hFile;
    m_hFile = hFileNull;
    // The descriptor is gone even when close reports an error (Linux), so it
    // is never closed twice.
    if (::close(fd) != 0 && errno != EINTR)
        CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Abort() {
    if (m_hFile == hFileNull)
        return;
    ::close(m_hFile);
    m_hFile = hFileNull;
}
