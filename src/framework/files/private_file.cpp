/*
 * Creates, commits and opens files meant for the current user alone, in a folder restricted to
 * that user. A writer prepares the folder, gets a descriptor from CreatePrivateFile, fills it and
 * passes it to CommitPrivateFile, which renames the finished file over the target, so readers of
 * that name see the old contents or the new, not a mixture. Failures come back as a reason in why,
 * as an errno value, or as -1 with errno set.
 */
#include "framework/files/private_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "framework/i18n/translation.h"

namespace {

// Returns 16 hex digits for a file name. When random bytes cannot be had without waiting, the
// clock and process id stand in; uniqueness does not rest on the tag, since callers retry when a
// name exists.
std::string Tag() {
    unsigned char b[8] = {};
    if (::getrandom(b, sizeof b, GRND_NONBLOCK) != ssize_t(sizeof b)) {
        timespec ts{};
        ::clock_gettime(CLOCK_REALTIME, &ts);
        unsigned long long v = (unsigned long long)ts.tv_nsec ^ ((unsigned long long)::getpid() << 32);
        std::memcpy(b, &v, sizeof b);
    }
    char s[17];
    std::snprintf(s, sizeof s, "%02x%02x%02x%02x%02x%02x%02x%02x", b[0], b[1], b[2], b[3], b[4], b[5], b[6],
                  b[7]);
    return s;
}

// Parents of the folder are made as the folder is: for the user alone.
bool MakeFolders(const std::string& strFolder) {
    // Starting at 1 skips a leading slash: "/a/b" makes "/a", then "/a/b". Folders that exist
    // already are passed over.
    std::string::size_type at = 1;
    for (;;) {
        at = strFolder.find('/', at);
        std::string part = strFolder.substr(0, at);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos)
            return true;
        ++at;
    }
}

}  // namespace

BOOL PreparePrivateFolder(const std::string& strFolder, std::string& why) {
    struct stat st {};
    // lstat does not follow a link, so a symbolic link in the folder's place is reported as not a
    // folder.
    if (::lstat(strFolder.c_str(), &st) != 0 &&
        (errno != ENOENT || !MakeFolders(strFolder) || ::lstat(strFolder.c_str(), &st) != 0)) {
        why = std::string(AfxTr("cannot be made: ")) + std::strerror(errno);
        return FALSE;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = N_("not a folder");
        return FALSE;
    }
    // The checks and the change of mode on the folder itself, not on a name
    // that could be swapped meanwhile.
    const int fd = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ELOOP || errno == ENOTDIR ? N_("not a folder") : std::strerror(errno);
        return FALSE;
    }
    // The first check that fails gives the reason. Ownership comes before the mode, so the mode is
    // changed only on the user's own folder: 0755 becomes 0700 and is accepted.
    BOOL bTrusted = FALSE;
    if (::fstat(fd, &st) != 0)
        why = std::strerror(errno);
    else if (!S_ISDIR(st.st_mode))
        why = N_("not a folder");
    else if (st.st_uid != ::geteuid())
        why = N_("owned by another user");
    else if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::fchmod(fd, S_IRWXU) != 0)
        why = std::string(AfxTr("others may use it, and it cannot be made private: ")) + std::strerror(errno);
    else
        bTrusted = TRUE;
    ::close(fd);
    return bTrusted;
}

// The caller owns the returned descriptor. An empty *pName on success means the file has no name
// yet, which CommitPrivateFile accepts as an empty strName.
int CreatePrivateFile(const std::string& strFolder, std::string* pName) {
    if (pName)
        pName->clear();
    int fd = ::open(strFolder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // These errors can mean that unnamed files are not supported here, so a named file is tried.
    // If the folder is really missing, that attempt fails as well.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
        return -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = strFolder + "/.vellora-private-" + Tag();
        fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // The umask may take bits away, never add them; 0600 it is.
            ::fchmod(fd, S_IRUSR | S_IWUSR);
            if (pName)
                *pName = candidate;
            else
                ::unlink(candidate.c_str());  // no one will ever name it
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// Returns 0 or an errno value and leaves fd open for the caller. strFolder must be on the target's
// file system, because rename cannot cross to another.
int CommitPrivateFile(int fd, const std::string& strName, const std::string& strFolder,
                      const std::string& strTarget) {
    // The data goes to disk before the rename, so that a crash cannot leave the target's name on
    // unwritten contents. EINVAL means the descriptor does not support syncing.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int err = errno;
        if (!strName.empty())
            ::unlink(strName.c_str());
        return err;
    }
    std::string named = strName;
    if (named.empty()) {
        // An unnamed file gets a fresh name first; the rename then puts it
        // in place in one step.
        const std::string from = "/proc/self/fd/" + std::to_string(fd);
        // Starting with EEXIST lets the loop begin; afterwards only a name collision keeps it
        // going.
        int err = EEXIST;
        for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
            std::string candidate = strFolder + "/.vellora-private-" + Tag();
            if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                named = candidate;
                err = 0;
            } else {
                err = errno;
            }
        }
        if (err)
            return err;
    }
    if (::rename(named.c_str(), strTarget.c_str()) != 0) {
        // Saved first, because unlink may overwrite errno.
        const int err = errno;
        ::unlink(named.c_str());
        return err;
    }
    // Syncing the folder makes the rename itself last through a crash. A failure here is not
    // reported, as the file is already in place.
    const int dir = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

int OpenPrivateFile(const std::string& path, std::string& why, off_t* pSize) {
    // Looked at before it is opened: opening a device can act.
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) {
        why = std::strerror(errno);
        return -1;
    }
    if (!S_ISREG(named.st_mode)) {
        why = N_("not a regular file");
        return -1;
    }
    // O_NONBLOCK keeps the open from hanging if a pipe has taken the name since the lstat, and
    // O_NOFOLLOW refuses a link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ELOOP ? N_("not a regular file") : std::strerror(errno);
        return -1;
    }
    // Device and inode must match those seen by lstat; otherwise the name was given to another
    // file between the two calls.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = N_("not a regular file");
    } else if (st.st_dev != named.st_dev || st.st_ino != named.st_ino) {
        why = N_("changed while it was read");
    } else if (st.st_uid != ::geteuid()) {
        why = N_("owned by another user");
    } else {
        if (pSize)
            *pSize = st.st_size;
        return fd;
    }
    ::close(fd);
    return -1;
}

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An unset, empty or relative TMPDIR is ignored, so the result does not depend on the working
    // directory.
    return tmp && tmp[0] == '/' ? std::string(tmp) : std::string("/tmp");
}
