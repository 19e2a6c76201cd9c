#include "framework/files/save_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <vector>

#include "framework/base/exception.h"
#include "framework/base/format_text.h"
#include "framework/files/private_file.h"
#include "framework/files/shown_name.h"
#include "framework/i18n/translation.h"

namespace {
constexpr int MAX_LINK_HOPS = 40;
constexpr size_t COPY_PIECE = 64 * 1024;
constexpr size_t TAG_LENGTH = 8;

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

// The start of every name this target's writers leave in its folder:
// hidden, tied to the target's name, and within any file name limit (a long
// name is cut and a hash of the whole keeps it apart from its neighbours).
std::string LeftoverPrefix(const std::string& target) {
    std::string base = BaseName(target);
    if (base.size() > 160) {
        unsigned long long hash = 14695981039346656037ull;  // FNV-1a
        for (unsigned char c : base)
            hash = (hash ^ c) * 1099511628211ull;
        char tag[24];
        std::snprintf(tag, sizeof tag, "~%016llx", hash);
        base = base.substr(0, 160) + tag;
    }
    return "." + base + ".vellora-";
}

std::string RandomTag() {
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    unsigned char bytes[TAG_LENGTH];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
        unsigned long long t = static_cast<unsigned long long>(std::time(nullptr)) * 2654435761u ^
                               static_cast<unsigned long long>(::getpid()) << 20 ^
                               static_cast<unsigned long long>(std::clock());
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(t);
            t = t * 6364136223846793005ull + 1442695040888963407ull;
        }
    }
    std::string tag;
    for (unsigned char b : bytes)
        tag += kDigits[b % 36];
    return tag;
}

bool FileSystemLinksUnnamed() {
    static const bool yes = ::access("/proc/self/fd", X_OK) == 0;
    return yes;
}

std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A new, empty file in folder, locked by us so that no other writer takes it
// for a dead one's leftover: unnamed where the file system allows it (gone
// without a trace if we die), else hidden under prefix + "new-". Gives 0 or
// the errno value.
int CreateNewFile(const std::string& folder, const std::string& prefix, int& fd,
                  std::string& name, bool& unnamed) {
    fd = CFile::hFileNull;
    name.clear();
    unnamed = false;
    if (FileSystemLinksUnnamed()) {
        fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) {
            unnamed = true;
            ::flock(fd, LOCK_EX | LOCK_NB);
            return 0;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + "/" + prefix + "new-" + RandomTag();
        fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            name = candidate;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// Gives the unnamed file fd the name `path`; 0 or the errno value.
int LinkUnnamed(int fd, const std::string& path) {
    if (::linkat(AT_FDCWD, FdPath(fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    return errno;
}

// Gives the new file (unnamed, or named `name`) a fresh hidden name with
// `kind` after the prefix; `name` becomes it. 0 or the errno value.
int NameNewFile(int fd, bool unnamed, const std::string& folder, const std::string& prefix,
                const char* kind, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + "/" + prefix + kind + RandomTag();
        int err = 0;
        if (unnamed) {
            err = LinkUnnamed(fd, candidate);
        } else if (::link(name.c_str(), candidate.c_str()) != 0) {
            err = errno;
        } else {
            ::unlink(name.c_str());
        }
        if (err == 0) {
            name = candidate;
            return 0;
        }
        if (err != EEXIST)
            return err;
    }
    return EEXIST;
}

int WriteAt(int fd, const BYTE* p, size_t n, off_t at) {
    while (n > 0) {
        ssize_t put = ::pwrite(fd, p, n, at);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (put == 0)
            return ENOSPC;
        p += put;
        n -= size_t(put);
        at += put;
    }
    return 0;
}

// Copies the first `size` bytes of from into to, which then ends there, and
// flushes to. 0 or the errno value.
int CopyBytes(int from, int to, off_t size) {
    std::vector<BYTE> buffer(COPY_PIECE);
    off_t at = 0;
    while (at < size) {
        size_t want = size - at < off_t(COPY_PIECE) ? size_t(size - at) : COPY_PIECE;
        ssize_t got = ::pread(from, buffer.data(), want, at);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return EIO;  // the file shrank under us
        if (int err = WriteAt(to, buffer.data(), size_t(got), at))
            return err;
        at += got;
    }
    if (::ftruncate(to, size) != 0)
        return errno;
    if (::fsync(to) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

void SyncFolder(const std::string& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);  // a folder that cannot be flushed has still been changed
        ::close(dir);
    }
}

bool InGroup(gid_t gid) {
    if (gid == ::getegid())
        return true;
    int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    n = ::getgroups(n, groups.data());
    for (int i = 0; i < n; ++i)
        if (groups[size_t(i)] == gid)
            return true;
    return false;
}

// The mode bits, not access(): a file with no write bit at all is read-only
// for the superuser as well.
bool ReadOnlyForUs(const struct stat& st) {
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    const uid_t uid = ::geteuid();
    if (uid == 0)
        return false;
    if (st.st_uid == uid)
        return (st.st_mode & S_IWUSR) == 0;
    if (InGroup(st.st_gid))
        return (st.st_mode & S_IWGRP) == 0;
    return (st.st_mode & S_IWOTH) == 0;
}

bool IsTag(const std::string& name, size_t from, size_t length) {
    if (name.size() != from + length)
        return false;
    for (size_t i = from; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// Only names this class makes: prefix, "new-" or "old-" and a tag, or the
// six-character tag of the editor's earlier saves. A file of the user's
// that merely starts alike is never touched.
bool IsLeftoverName(const std::string& name, const std::string& prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const size_t at = prefix.size();
    if (name.compare(at, 4, "new-") == 0 || name.compare(at, 4, "old-") == 0)
        return IsTag(name, at + 4, TAG_LENGTH);
    return IsTag(name, at, 6);
}

// A backup holds the target's old bytes and, after them, this record: which
// file it was made for and what the writer last saw of that file, so that
// a later writer puts the old bytes back only into the file they came from,
// and only while it holds what the dead writer left.
constexpr char kRecordMagic[8] = {'V', 'E', 'L', 'B', 'A', 'K', '1', '\n'};
enum : std::uint32_t { STATE_UNTOUCHED = 0, STATE_WRITING = 1, STATE_WRITTEN = 2 };
using BackupRecord = CBackupRecord;
constexpr size_t RECORD_SIZE = 8 + 8 + 8 + 8 + 4 + 8 + 8 + 4 + 8 + 4;
// A write that was under way when its writer died left the target a
// modification time this close after the record's own.
constexpr std::int64_t WRITE_WINDOW_NS = 2'000'000'000;

std::uint32_t RecordSum(const BYTE* p, size_t n) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

void PutField(BYTE*& p, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        *p++ = BYTE(v >> (8 * i));
}

std::uint64_t GetField(const BYTE*& p, int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= std::uint64_t(*p++) << (8 * i);
    return v;
}

void EncodeRecord(const BackupRecord& r, BYTE* out) {
    BYTE* p = out;
    std::memcpy(p, kRecordMagic, 8);
    p += 8;
    PutField(p, r.dev, 8);
    PutField(p, r.ino, 8);
    PutField(p, r.oldSize, 8);
    PutField(p, r.state, 4);
    PutField(p, r.seenSize, 8);
    PutField(p, std::uint64_t(r.seenSec), 8);
    PutField(p, r.seenNsec, 4);
    PutField(p, r.writeEnd, 8);
    PutField(p, RecordSum(out, RECORD_SIZE - 4), 4);
}

bool DecodeRecord(const BYTE* in, BackupRecord& r) {
    if (std::memcmp(in, kRecordMagic, 8) != 0)
        return false;
    const BYTE* p = in + RECORD_SIZE - 4;
    if (GetField(p, 4) != RecordSum(in, RECORD_SIZE - 4))
        return false;
    p = in + 8;
    r.dev = GetField(p, 8);
    r.ino = GetField(p, 8);
    r.oldSize = GetField(p, 8);
    r.state = std::uint32_t(GetField(p, 4));
    r.seenSize = GetField(p, 8);
    r.seenSec = std::int64_t(GetField(p, 8));
    r.seenNsec = std::uint32_t(GetField(p, 4));
    r.writeEnd = GetField(p, 8);
    return r.state <= STATE_WRITTEN;
}

int PutRecord(int fd, const BackupRecord& r) {
    BYTE bytes[RECORD_SIZE];
    EncodeRecord(r, bytes);
    return WriteAt(fd, bytes, RECORD_SIZE, off_t(r.oldSize));
}

void See(BackupRecord& r, const struct stat& st) {
    r.seenSize = std::uint64_t(st.st_size);
    r.seenSec = st.st_mtim.tv_sec;
    r.seenNsec = std::uint32_t(st.st_mtim.tv_nsec);
}

std::int64_t Nanoseconds(const timespec& t) { return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// Whether the target still holds exactly what the writer that made the
// backup left: the size and time it last saw, or, for a write cut off in
// its middle, a change no later than just after the record said it began,
// within what that write could have reached.
bool TargetAsLeft(const BackupRecord& r, const struct stat& target, const struct stat& backup) {
    if (std::uint64_t(target.st_size) == r.seenSize && target.st_mtim.tv_sec == r.seenSec &&
        std::uint32_t(target.st_mtim.tv_nsec) == r.seenNsec)
        return true;
    if (r.state != STATE_WRITING)
        return false;
    const std::int64_t since = Nanoseconds(target.st_mtim) - Nanoseconds(backup.st_mtim);
    return since >= 0 && since <= WRITE_WINDOW_NS &&
           std::uint64_t(target.st_size) <= std::max(r.seenSize, r.writeEnd);
}

// One line on standard error: the framework has no window to say it in
// while a file is opened for writing, and nothing here is lost by it.
void Tell(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, ShownFileName(line).c_str());
}

// Removes what dead writers of target left in folder. A file still locked
// belongs to a live writer and stays. A backup ("old-") goes back into the
// target first, since the target may be half rewritten; one that cannot be
// put back stays for the next try.
void RemoveLeftovers(const std::string& folder, const std::string& prefix,
                     const std::string& target) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (IsLeftoverName(name, prefix))
            names.push_back(name);
    }
    ::closedir(dir);
    const uid_t uid = ::geteuid();
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        // Ours, the superuser's included, or nobody's: a file another user
        // put here under such a name is never read, moved or removed.
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != uid)
            continue;
        int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino ||
            ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        if (name.compare(prefix.size(), 4, "old-") != 0) {
            ::unlink(path.c_str());
            ::close(fd);
            continue;
        }
        // A backup: back into the target only when it was made for this
        // very file and the file still holds what the failed write left.
        BYTE bytes[RECORD_SIZE];
        BackupRecord record;
        struct stat now {};
        const bool bRecord = opened.st_size >= off_t(RECORD_SIZE) &&
                             ::pread(fd, bytes, RECORD_SIZE, opened.st_size - off_t(RECORD_SIZE)) ==
                                 ssize_t(RECORD_SIZE) &&
                             DecodeRecord(bytes, record) &&
                             record.oldSize + RECORD_SIZE == std::uint64_t(opened.st_size);
        const bool bThisTarget = bRecord && ::stat(target.c_str(), &now) == 0 && S_ISREG(now.st_mode) &&
                                 std::uint64_t(now.st_dev) == record.dev && std::uint64_t(now.st_ino) == record.ino;
        bool remove = false;
        if (bThisTarget && record.state == STATE_UNTOUCHED) {
            remove = true;  // the target was never written
        } else if (bThisTarget && TargetAsLeft(record, now, opened)) {
            int to = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            struct stat toSt {};
            remove = to >= 0 && ::fstat(to, &toSt) == 0 && toSt.st_dev == now.st_dev &&
                     toSt.st_ino == now.st_ino && CopyBytes(fd, to, off_t(record.oldSize)) == 0;
            if (to >= 0)
                ::close(to);
        } else {
            // Newer bytes are never written over: the old ones stay aside
            // under a name no writer takes for a leftover again.
            std::string kept;
            for (int attempt = 0; attempt < 100; ++attempt) {
                kept = folder + "/" + prefix + "kept-" + RandomTag();
                if (::link(path.c_str(), kept.c_str()) == 0) {
                    ::unlink(path.c_str());
                    break;
                }
                kept.clear();
                if (errno != EEXIST)
                    break;
            }
            Tell(FormatText(AfxTr("the old bytes of %1 from an interrupted write are kept in %2: %3"),
                            {target, kept.empty() ? path : kept,
                             AfxTr(bThisTarget ? N_("the file has changed since")
                                               : N_("they were not made for this file"))}));
        }
        if (remove)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

BOOL Fail(CFileException* pError, int cause, int errnum, const std::string& path) {
    if (pError) {
        pError->m_cause = cause;
        pError->m_lOsError = errnum;
        pError->m_strFileName = path;
    }
    return FALSE;
}

BOOL FailOs(CFileException* pError, int errnum, const std::string& path) {
    return Fail(pError, CFileException::OsErrorToException(errnum), errnum, path);
}

void CloseQuietly(int& fd) {
    if (fd != CFile::hFileNull) {
        ::close(fd);
        fd = CFile::hFileNull;
    }
}
}  // namespace

CSaveFile::~CSaveFile() { Abort(); }

BOOL CSaveFile::Open(const std::string& path, UINT nOpenFlags, CFileException* pError) {
    Abort();
    struct stat st {};
    if ((nOpenFlags & modeNoReplace) && ::lstat(path.c_str(), &st) == 0)
        return FailOs(pError, EEXIST, path);
    std::string target;
    if (int err = ResolveLinks(path, target))
        return FailOs(pError, err, path);
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return FailOs(pError, errno, path);
    if (exists && S_ISDIR(st.st_mode))
        return Fail(pError, CFileException::badPath, EISDIR, path);
    if (exists && ReadOnlyForUs(st))
        return Fail(pError, CFileException::accessDenied, EACCES, path);

    m_nFlags = nOpenFlags;
    m_strFileName = path;
    m_strTarget = target;
    m_strFolder = DirName(target);

    if (exists && !S_ISREG(st.st_mode)) {
        // Devices, pipes and sockets are written where they are. A pipe
        // without a reader fails here (ENXIO) instead of waiting for one.
        int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            int err = errno;
            Reset();
            if (err == ENXIO && S_ISFIFO(st.st_mode))
                return Fail(pError, CFileException::generic, err, path);
            return FailOs(pError, err, path);
        }
        int fl = ::fcntl(fd, F_GETFL);
        if (fl != -1)
            ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
        m_bPipe = S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
        m_hFile = fd;
        m_method = methodDirect;
        if (pError)
            pError->m_cause = CFileException::none;
        return TRUE;
    }

    const std::string prefix = LeftoverPrefix(target);
    RemoveLeftovers(m_strFolder, prefix, target);
    if (exists && ::stat(target.c_str(), &st) != 0)
        exists = false;

    // Another program holding the target shut (or open for reading with
    // writers denied) keeps us out.
    if (exists && (nOpenFlags & 0x70) != shareDenyNone) {
        int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
                ::close(fd);
                Reset();
                return Fail(pError, CFileException::accessDenied, EWOULDBLOCK, path);
            }
            m_hTargetLock = fd;
        }
    }

    bool inPlace = exists && st.st_nlink > 1;
    int fd = hFileNull;
    if (!inPlace) {
        if (int err = CreateNewFile(m_strFolder, prefix, fd, m_strTemp, m_bUnnamed)) {
            Reset();
            return FailOs(pError, err, path);
        }
        m_hFile = fd;
        struct stat made {};
        if (exists && ::fstat(fd, &made) == 0 &&
            (made.st_uid != st.st_uid || made.st_gid != st.st_gid) &&
            ::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // We may not give a new file the target's owner or group: the
            // target is rewritten instead, so that it keeps them.
            inPlace = true;
            CFile::Abort();
            if (!m_strTemp.empty())
                ::unlink(m_strTemp.c_str());
            m_strTemp.clear();
            m_bUnnamed = false;
        } else if (nOpenFlags & modePrivate) {
            ::fchmod(fd, S_IRUSR | S_IWUSR);
        } else if (exists || !m_bUnnamed) {
            // After the owner: a change of owner clears the set-id bits.
            ::fchmod(fd, exists ? st.st_mode & 07777 : NewFileMode());
        }
    }

    if (inPlace) {
        fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            int err = errno;
            Reset();
            return FailOs(pError, err, path);
        }
        m_hFile = fd;
        int fl = ::fcntl(fd, F_GETFL);
        if (fl != -1)
            ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
        if (nOpenFlags & modePrivate)
            ::fchmod(fd, S_IRUSR | S_IWUSR);
        // The old bytes go aside, complete and flushed, before the target is
        // touched; only then does the backup get the name that marks it as
        // one to put back.
        bool unnamed = false;
        int err = CreateNewFile(m_strFolder, prefix, m_hBackup, m_strBackup, unnamed);
        // Readable by the owner alone, whoever may read the target.
        if (err == 0 && ::fchmod(m_hBackup, S_IRUSR | S_IWUSR) != 0)
            err = errno;
        if (err == 0)
            err = CopyBytes(fd, m_hBackup, st.st_size);
        if (err == 0) {
            m_record = BackupRecord{};
            m_record.dev = std::uint64_t(st.st_dev);
            m_record.ino = std::uint64_t(st.st_ino);
            m_record.oldSize = std::uint64_t(st.st_size);
            struct stat seen {};
            if (::fstat(fd, &seen) == 0)
                See(m_record, seen);
            err = PutRecord(m_hBackup, m_record);
            if (err == 0 && ::fsync(m_hBackup) != 0 && errno != EINVAL)
                err = errno;
        }
        if (err == 0)
            err = NameNewFile(m_hBackup, unnamed, m_strFolder, prefix, "old-", m_strBackup);
        if (err != 0) {
            if (!m_strBackup.empty())
                ::unlink(m_strBackup.c_str());
            m_strBackup.clear();
            Reset();
            return FailOs(pError, err, path);
        }
        SyncFolder(m_strFolder);
        m_oldSize = st.st_size;
    }

    m_method = inPlace ? methodInPlace : methodReplace;
    m_written = 0;
    m_bTouched = false;
    if (pError)
        pError->m_cause = CFileException::none;
    return TRUE;
}

void CSaveFile::WriteAll(int fd, const BYTE* p, size_t n) {
    // A reader that goes away would otherwise end the program with SIGPIPE.
    sigset_t pipeSignal, old;
    if (m_bPipe) {
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    }
    int err = 0;
    while (n > 0) {
        ssize_t put = ::write(fd, p, n);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        if (put == 0) {  // no progress and no error: the medium takes no more
            err = ENOSPC;
            break;
        }
        p += put;
        n -= size_t(put);
    }
    if (m_bPipe) {
        if (err == EPIPE && !sigismember(&old, SIGPIPE)) {
            const timespec now{0, 0};
            sigtimedwait(&pipeSignal, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }
    if (err)
        CFileException::ThrowOsError(err, m_strFileName);
}

void CSaveFile::Write(const void* lpBuf, UINT nCount) {
    if (m_method == methodNone)
        throw CFileException(CFileException::invalidFile, EBADF, m_strFileName);
    m_bTouched = true;
    if (m_method != methodInPlace) {
        WriteAll(m_hFile, static_cast<const BYTE*>(lpBuf), nCount);
        return;
    }
    // The backup says a write is under way, and where it can reach, before
    // the target is touched; and what the target is after it.
    const off_t from = ::lseek(m_hFile, 0, SEEK_CUR);
    m_record.state = STATE_WRITING;
    m_record.writeEnd = std::uint64_t(from < 0 ? 0 : from) + nCount;
    PutRecord(m_hBackup, m_record);
    try {
        WriteAll(m_hFile, static_cast<const BYTE*>(lpBuf), nCount);
    } catch (const CFileException&) {
        NoteTarget();
        throw;
    }
    NoteTarget();
    off_t at = ::lseek(m_hFile, 0, SEEK_CUR);
    if (at > m_written)
        m_written = at;
}

void CSaveFile::NoteTarget() {
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0)
        return;  // the record stays "writing": a later writer judges by time
    m_record.state = STATE_WRITTEN;
    See(m_record, st);
    PutRecord(m_hBackup, m_record);
}

void CSaveFile::Close() {
    switch (m_method) {
    case methodNone:
        return;
    case methodDirect: {
        int fd = m_hFile;
        m_hFile = hFileNull;
        int err = 0;
        if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
            err = errno;
        if (::close(fd) != 0 && err == 0 && errno != EINTR)
            err = errno;
        std::string name = m_strFileName;
        Reset();
        if (err)
            CFileException::ThrowOsError(err, name);
        return;
    }
    case methodReplace: {
        int err = 0;
        if (::fsync(m_hFile) != 0 && errno != EINVAL)
            err = errno;
        const bool noReplace = (m_nFlags & modeNoReplace) != 0;
        if (err == 0 && m_bUnnamed && noReplace) {
            err = LinkUnnamed(m_hFile, m_strTarget);
            m_bUnnamed = err != 0;
        } else if (err == 0 && m_bUnnamed) {
            err = NameNewFile(m_hFile, true, m_strFolder, LeftoverPrefix(m_strTarget), "new-",
                              m_strTemp);
            m_bUnnamed = err != 0;
        }
        if (err == 0 && !m_strTemp.empty()) {
            if (noReplace) {
                if (::link(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
                    err = errno;
                else
                    ::unlink(m_strTemp.c_str());
            } else if (::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) {
                err = errno;
            }
            if (err == 0)
                m_strTemp.clear();
        }
        if (err) {
            std::string name = m_strFileName;
            Abort();
            CFileException::ThrowOsError(err, name);
        }
        SyncFolder(m_strFolder);
        Reset();
        return;
    }
    case methodInPlace: {
        int err = 0;
        // Cutting the target to its new length changes it as a write does.
        m_record.state = STATE_WRITING;
        m_record.writeEnd = std::uint64_t(m_written);
        PutRecord(m_hBackup, m_record);
        if (::ftruncate(m_hFile, m_written) != 0)
            err = errno;
        else if (::fsync(m_hFile) != 0 && errno != EINVAL)
            err = errno;
        if (err) {
            m_bTouched = true;
            std::string name = m_strFileName;
            Abort();
            CFileException::ThrowOsError(err, name);
        }
        ::unlink(m_strBackup.c_str());
        m_strBackup.clear();
        SyncFolder(m_strFolder);
        Reset();
        return;
    }
    }
}

bool CSaveFile::RestoreFromBackup() {
    m_record.state = STATE_WRITING;
    m_record.writeEnd = std::uint64_t(m_oldSize);
    PutRecord(m_hBackup, m_record);
    return CopyBytes(m_hBackup, m_hFile, m_oldSize) == 0;
}

void CSaveFile::Abort() {
    if (m_method == methodInPlace && !m_strBackup.empty()) {
        // Nothing written yet leaves nothing to put back. A backup that
        // cannot be put back stays, and the next Open tries again.
        if (!m_bTouched || RestoreFromBackup()) {
            ::unlink(m_strBackup.c_str());
            SyncFolder(m_strFolder);
        }
        m_strBackup.clear();
    }
    if (!m_strTemp.empty())
        ::unlink(m_strTemp.c_str());
    m_strTemp.clear();
    Reset();
}

void CSaveFile::Reset() {
    CFile::Abort();
    CloseQuietly(m_hBackup);
    CloseQuietly(m_hTargetLock);
    m_method = methodNone;
    m_bUnnamed = false;
    m_bPipe = false;
    m_strTemp.clear();
    m_strBackup.clear();
    m_oldSize = 0;
    m_written = 0;
    m_bTouched = false;
}

BOOL SaveWholeFile(const std::string& path, const void* lpData, size_t nLength,
                   CFileException* pError, UINT nExtraFlags) {
    CSaveFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | nExtraFlags,
                   pError))
        return FALSE;
    const BYTE* p = static_cast<const BYTE*>(lpData);
    constexpr size_t PIECE = 1u << 20;
    try {
        while (nLength > 0) {
            const size_t piece = nLength < PIECE ? nLength : PIECE;
            file.Write(p, UINT(piece));
            p += piece;
            nLength -= piece;
        }
        file.Close();
    } catch (const CFileException& e) {
        file.Abort();
        if (pError) {
            pError->m_cause = e.m_cause;
            pError->m_lOsError = e.m_lOsError;
            pError->m_strFileName = path;
        }
        return FALSE;
    }
    return TRUE;
}

CHeldOutput::~CHeldOutput() {
    if (m_fd >= 0)
        ::close(m_fd);
}

int CHeldOutput::Append(const void* lpData, size_t nLength) {
    const BYTE* p = static_cast<const BYTE*>(lpData);
    if (m_fd < 0 && m_memory.size() + nLength <= m_nMemory) {
        m_memory.append(reinterpret_cast<const char*>(p), nLength);
        m_nLength += nLength;
        return 0;
    }
    if (m_fd < 0) {
        m_fd = CreatePrivateFile(TemporaryFolder(), nullptr);
        if (m_fd < 0)
            return errno;
        if (int err = WriteAt(m_fd, reinterpret_cast<const BYTE*>(m_memory.data()), m_memory.size(), 0))
            return err;
        m_memory = std::string();
    }
    if (int err = WriteAt(m_fd, p, nLength, off_t(m_nLength)))
        return err;
    m_nLength += nLength;
    return 0;
}

int CHeldOutput::Replay(int (*put)(void* context, const BYTE* p, size_t n), void* context) {
    if (m_fd < 0)
        return m_memory.empty() ? 0 : put(context, reinterpret_cast<const BYTE*>(m_memory.data()), m_memory.size());
    std::vector<BYTE> buffer(COPY_PIECE * 16);
    for (unsigned long long at = 0; at < m_nLength;) {
        const size_t want = size_t(std::min<unsigned long long>(buffer.size(), m_nLength - at));
        const ssize_t got = ::pread(m_fd, buffer.data(), want, off_t(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : EIO;
        if (int err = put(context, buffer.data(), size_t(got)))
            return err;
        at += std::uint64_t(got);
    }
    return 0;
}
