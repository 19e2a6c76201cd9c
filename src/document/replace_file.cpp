#include "document/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "framework/exception.h"

namespace {
constexpr int MAX_LINK_HOPS = 40;

std::string DirName(const std::string& path) {
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links from path to the file they end at (which need not
// exist yet). Returns 0, or the errno value that stops the walk.
int ResolveLinks(const std::string& path, std::string& resolved) {
    resolved = path;
    for (int hop = 0; hop <= MAX_LINK_HOPS; ++hop) {
        struct stat st {};
        if (::lstat(resolved.c_str(), &st) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode))
            return 0;
        char target[4096];
        ssize_t n = ::readlink(resolved.c_str(), target, sizeof target - 1);
        if (n < 0)
            return errno;
        target[n] = '\0';
        if (target[0] == '/')
            resolved = target;
        else
            resolved = DirName(resolved) + "/" + target;
    }
    return ELOOP;
}

int Fail(CFileException* pError, int cause, int errnum, const std::string& path) {
    if (pError) {
        pError->m_cause = cause;
        pError->m_lOsError = errnum;
        pError->m_strFileName = path;
    }
    return FALSE;
}

int FailOs(CFileException* pError, int errnum, const std::string& path) {
    return Fail(pError, CFileException::OsErrorToException(errnum), errnum, path);
}

// A name in the target's folder for the new file: hidden, and short enough
// for any file name limit.
std::string TempName(const std::string& target, unsigned attempt) {
    std::string base = BaseName(target);
    if (base.size() > 200)
        base.resize(200);
    unsigned long tag = static_cast<unsigned long>(::getpid()) * 7919u +
                        static_cast<unsigned long>(std::time(nullptr)) * 31u + attempt * 104729u;
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += kDigits[tag % 36];
        tag /= 36;
    }
    return DirName(target) + "/." + base + ".vellora-" + suffix;
}
}  // namespace

CReplaceFile::~CReplaceFile() { Abort(); }

BOOL CReplaceFile::Open(const std::string& path, UINT nOpenFlags, CFileException* pError) {
    Abort();
    std::string target;
    if (int err = ResolveLinks(path, target))
        return FailOs(pError, err, path);

    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return Fail(pError, CFileException::badPath, EISDIR, path);
        if (!S_ISREG(st.st_mode)) {
            if (!CFile::Open(target, nOpenFlags, pError))
                return FALSE;
            m_strFileName = path;
            m_strTarget = target;
            return TRUE;
        }
        // Read-only: no write permission for us, or none at all (which the
        // superuser would otherwise override).
        if (::access(target.c_str(), W_OK) != 0)
            return FailOs(pError, errno, path);
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return Fail(pError, CFileException::accessDenied, EACCES, path);
        // Another program holding the target shut (or open for reading with
        // writers denied) keeps us out.
        if ((nOpenFlags & 0x70) != shareDenyNone) {
            int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd >= 0) {
                if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
                    ::close(fd);
                    return Fail(pError, CFileException::accessDenied, EWOULDBLOCK, path);
                }
                m_hTargetLock = fd;
            }
        }
    }

    int flags = O_CREAT | O_EXCL | O_CLOEXEC | ((nOpenFlags & 0x3) == modeWrite ? O_WRONLY : O_RDWR);
    int fd = -1;
    std::string temp;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TempName(target, attempt);
        fd = ::open(temp.c_str(), flags, 0666);
        if (fd < 0 && errno != EEXIST) {
            int err = errno;
            ReleaseTargetLock();
            return FailOs(pError, err, path);
        }
    }
    if (fd < 0) {
        ReleaseTargetLock();
        return FailOs(pError, EEXIST, path);
    }
    if (exists) {
        // Owner first: a change of owner may clear the set-id bits.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Only the superuser may give a file away; ours keeps our owner.
        }
        ::fchmod(fd, st.st_mode & 07777);
    }

    m_hFile = fd;
    m_strFileName = path;
    m_strTarget = target;
    m_strTemp = temp;
    if (pError)
        pError->m_cause = CFileException::none;
    return TRUE;
}

void CReplaceFile::Close() {
    if (m_strTemp.empty()) {
        CFile::Close();
        ReleaseTargetLock();
        return;
    }
    if (m_hFile == hFileNull)
        return;
    Flush();
    CFile::Close();
    if (::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    m_strTemp.clear();
    // Make the rename itself durable; a folder that cannot be synced has
    // still been changed.
    int dir = ::open(DirName(m_strTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    ReleaseTargetLock();
}

void CReplaceFile::Abort() {
    CFile::Abort();
    if (!m_strTemp.empty()) {
        ::unlink(m_strTemp.c_str());
        m_strTemp.clear();
    }
    ReleaseTargetLock();
}

void CReplaceFile::ReleaseTargetLock() {
    if (m_hTargetLock != hFileNull) {
        ::close(m_hTargetLock);
        m_hTargetLock = hFileNull;
    }
}
