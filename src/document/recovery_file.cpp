#include "document/recovery_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "framework/dbcs.h"
#include "document/vellora_doc.h"
#include "framework/translation.h"

namespace {

constexpr unsigned char kMagic[8] = {0x89, 'V', 'E', 'L', 'R', 'E', 'C', 0x0A};
// A path longer than any the system takes is not one we wrote.
constexpr DWORD MAX_PATH_BYTES = 4096;

void PutLE(std::string& out, std::uint64_t v, int nBytes) {
    for (int i = 0; i < nBytes; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

std::uint64_t GetLE(std::string_view in, std::size_t at, int nBytes) {
    std::uint64_t v = 0;
    for (int i = nBytes; i-- > 0;)
        v = (v << 8) | static_cast<unsigned char>(in[at + i]);
    return v;
}

bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Parents of the folder are made as the folder is: for the user alone.
BOOL MakeFolders(const std::string& strFolder) {
    std::string::size_type at = 1;
    for (;;) {
        at = strFolder.find('/', at);
        std::string part = strFolder.substr(0, at);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return FALSE;
        if (at == std::string::npos)
            return TRUE;
        ++at;
    }
}

// Why an entry is not to be trusted as a file (S_IFREG) or folder
// (S_IFDIR) of ours; nullptr when it is.
const char* Untrusted(const struct stat& st, mode_t type) {
    if ((st.st_mode & S_IFMT) != type)
        return type == S_IFDIR ? N_("not a folder") : N_("not a regular file");
    if (st.st_uid != ::geteuid())
        return N_("owned by another user");
    return nullptr;
}

}  // namespace

DWORD RecoveryCrc32(const void* p, std::size_t n, DWORD crc) {
    static const auto table = [] {
        std::array<DWORD, 256> t{};
        for (DWORD i = 0; i < 256; ++i) {
            DWORD c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    const BYTE* b = static_cast<const BYTE*>(p);
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i)
        crc = table[(crc ^ b[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::string RecoveryHeaderFields(const std::string& strPath, SHORT nEncoding, std::int64_t tWritten,
                                 DWORD dwTextLength) {
    std::string h(reinterpret_cast<const char*>(kMagic), sizeof kMagic);
    PutLE(h, RECOVERY_VERSION, 4);
    PutLE(h, RECOVERY_HEADER_SIZE, 4);
    PutLE(h, std::uint32_t(std::int32_t(nEncoding)), 4);
    PutLE(h, strPath.size(), 4);
    PutLE(h, std::uint64_t(tWritten), 8);
    PutLE(h, dwTextLength, 4);
    return h;
}

void AppendRecoveryCrc(std::string& header, DWORD dwCrc) { PutLE(header, dwCrc, 4); }

std::string EncodeRecoveryFile(const CRecoveredText& rec) {
    std::string out = RecoveryHeaderFields(rec.strPath, rec.nEncoding, rec.tWritten, DWORD(rec.text.size()));
    DWORD crc = RecoveryCrc32(out.data(), out.size());
    crc = RecoveryCrc32(rec.strPath.data(), rec.strPath.size(), crc);
    crc = RecoveryCrc32(rec.text.data(), rec.text.size(), crc);
    AppendRecoveryCrc(out, crc);
    return out + rec.strPath + rec.text;
}

BOOL DecodeRecoveryFile(std::string_view bytes, CRecoveredText& rec, std::string& why) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = bytes.size() < sizeof kMagic && bytes == std::string_view(reinterpret_cast<const char*>(kMagic), bytes.size())
                  ? N_("truncated")
                  : N_("not a recovery file");
        return FALSE;
    }
    if (bytes.size() < RECOVERY_HEADER_SIZE) {
        why = N_("truncated");
        return FALSE;
    }
    if (GetLE(bytes, 8, 4) != RECOVERY_VERSION || GetLE(bytes, 12, 4) != RECOVERY_HEADER_SIZE) {
        why = N_("written by another version");
        return FALSE;
    }
    const std::uint64_t nPath = GetLE(bytes, 20, 4);
    const std::uint64_t nText = GetLE(bytes, 32, 4);
    const auto nEncoding = std::int32_t(GetLE(bytes, 16, 4));
    if (nPath > MAX_PATH_BYTES || nText > TEXT_CAPACITY_LIMIT || nEncoding < ENC_LATIN1 ||
        nEncoding > ENC_PROPRIETARY) {
        why = N_("damaged");
        return FALSE;
    }
    const std::uint64_t nWhole = RECOVERY_HEADER_SIZE + nPath + nText;
    if (bytes.size() != nWhole) {
        why = bytes.size() < nWhole ? N_("truncated") : N_("damaged");
        return FALSE;
    }
    DWORD crc = RecoveryCrc32(bytes.data(), 36);
    crc = RecoveryCrc32(bytes.data() + RECOVERY_HEADER_SIZE, std::size_t(nPath + nText), crc);
    std::string_view path = bytes.substr(RECOVERY_HEADER_SIZE, std::size_t(nPath));
    if (crc != DWORD(GetLE(bytes, 36, 4)) || path.find('\0') != std::string_view::npos ||
        (!path.empty() && path.front() != '/')) {
        why = N_("damaged");
        return FALSE;
    }
    rec.strPath = std::string(path);
    rec.nEncoding = SHORT(nEncoding);
    rec.tWritten = std::int64_t(GetLE(bytes, 24, 8));
    rec.text = std::string(bytes.substr(std::size_t(RECOVERY_HEADER_SIZE + nPath)));
    return TRUE;
}

BOOL ReadRecoveryFile(const std::string& path, CRecoveredText& rec, std::string& why) {
    // Looked at before it is opened: opening a device or a pipe can act.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return FALSE;
    }
    if (const char* untrusted = Untrusted(st, S_IFREG)) {
        why = untrusted;
        return FALSE;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ELOOP ? N_("not a regular file") : std::strerror(errno);
        return FALSE;
    }
    struct stat opened {};
    // The name may have been swapped between the look and the open.
    if (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino ||
        !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
        ::close(fd);
        why = N_("changed while it was read");
        return FALSE;
    }
    if (std::uint64_t(opened.st_size) > RECOVERY_HEADER_SIZE + MAX_PATH_BYTES + std::uint64_t(TEXT_CAPACITY_LIMIT)) {
        ::close(fd);
        why = N_("damaged");
        return FALSE;
    }
    std::string bytes;
    try {
        bytes.resize(std::size_t(opened.st_size));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        why = N_("too large for the memory there is");
        return FALSE;
    }
    std::size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    ::close(fd);
    bytes.resize(got);
    return DecodeRecoveryFile(bytes, rec, why);
}

std::string RecoveryFolder() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/vellora";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] == '/' ? home : "") + "/.local/state/vellora";
}

BOOL PrepareRecoveryFolder(const std::string& strFolder, std::string& why) {
    struct stat st {};
    if (::lstat(strFolder.c_str(), &st) != 0) {
        if (errno != ENOENT || !MakeFolders(strFolder) || ::lstat(strFolder.c_str(), &st) != 0) {
            why = std::string(AfxTr("cannot be made: ")) + std::strerror(errno);
            return FALSE;
        }
    }
    if (const char* untrusted = Untrusted(st, S_IFDIR)) {
        why = untrusted;
        return FALSE;
    }
    return TRUE;
}

std::vector<std::string> ListRecoveryFiles(const std::string& strFolder) {
    struct Entry {
        std::string id;
        std::int64_t mtime;
    };
    std::vector<Entry> entries;
    if (DIR* dir = ::opendir(strFolder.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            std::string name = e->d_name;
            if (name[0] == '.' || !EndsWith(name, RECOVERY_SUFFIX))
                continue;
            struct stat st {};
            std::int64_t mtime = ::lstat((strFolder + "/" + name).c_str(), &st) == 0 ? st.st_mtime : 0;
            entries.push_back({name.substr(0, name.size() - std::strlen(RECOVERY_SUFFIX)), mtime});
        }
        ::closedir(dir);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.mtime != b.mtime ? a.mtime < b.mtime : a.id < b.id;
    });
    std::vector<std::string> ids;
    for (Entry& e : entries)
        ids.push_back(std::move(e.id));
    return ids;
}

BOOL IsRecoveryFileInUse(const std::string& strFolder, const std::string& strId) {
    const std::string lock = strFolder + "/" + strId + RECOVERY_LOCK_SUFFIX;
    int fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    BOOL bInUse = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return bInUse;
}

int LockRecoveryId(const std::string& strFolder, const std::string& strId) {
    const std::string lock = strFolder + "/" + strId + RECOVERY_LOCK_SUFFIX;
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void RemoveStaleLocks(const std::string& strFolder) {
    std::vector<std::string> ids;
    if (DIR* dir = ::opendir(strFolder.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            std::string name = e->d_name;
            if (name[0] != '.' && EndsWith(name, RECOVERY_LOCK_SUFFIX))
                ids.push_back(name.substr(0, name.size() - std::strlen(RECOVERY_LOCK_SUFFIX)));
        }
        ::closedir(dir);
    }
    for (const std::string& id : ids) {
        struct stat st {};
        if (::lstat((strFolder + "/" + id + RECOVERY_SUFFIX).c_str(), &st) == 0)
            continue;
        int fd = LockRecoveryId(strFolder, id);
        if (fd < 0)
            continue;
        // Held by us now: no editor can be using it.
        ::unlink((strFolder + "/" + id + RECOVERY_LOCK_SUFFIX).c_str());
        ::close(fd);
    }
}

void RemoveRecoveryFiles(const std::string& strFolder, const std::string& strId) {
    ::unlink((strFolder + "/" + strId + RECOVERY_SUFFIX).c_str());
    ::unlink((strFolder + "/" + strId + RECOVERY_LOCK_SUFFIX).c_str());
}

std::string NewRecoveryId() {
    unsigned char bytes[4] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
        timespec ts{};
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        std::memcpy(bytes, &ts.tv_nsec, sizeof bytes);
    }
    char id[64];
    std::snprintf(id, sizeof id, "%ld-%lld-%02x%02x%02x%02x", long(::getpid()),
                  static_cast<long long>(std::time(nullptr)), bytes[0], bytes[1], bytes[2], bytes[3]);
    return id;
}
