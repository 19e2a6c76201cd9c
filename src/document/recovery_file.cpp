/*
 * Writes and reads recovery copies of a document's text and looks after their folder. A copy is
 * either a whole file or a journal, whose header, path and base text are followed by change and
 * path records. DecodeRecoveryFile tells the two apart by the version field and has a journal
 * replayed through CReplay. The functions that read from disk check the header against the file's
 * size before they load the text. An id names a recovery file and a lock file beside it; the
 * descriptor from LockRecoveryId holds the id, and IsRecoveryFileInUse tests for that hold.
 */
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

#include "framework/files/private_file.h"
#include "framework/text/dbcs.h"
#include "document/vellora_doc.h"
#include "framework/i18n/translation.h"

namespace {

// An array of bytes with no closing NUL, so sizeof gives the length both to write and to compare.
constexpr unsigned char kMagic[8] = {0x89, 'V', 'E', 'L', 'R', 'E', 'C', 0x0A};
// A path longer than any the system takes is not one we wrote.
constexpr DWORD MAX_PATH_BYTES = 4096;
// A journal's records are rewritten into a new base once they outgrow the
// text (at most TEXT_CAPACITY_LIMIT bytes); a tick's records (16 MiB at
// most) may come on top.
constexpr std::uint64_t MAX_JOURNAL_SLACK = std::uint64_t(64) << 20;

// Lowest byte first, whatever the machine's own order: 0x1234 in 4 bytes is appended as 34 12 00
// 00. Bits above nBytes are dropped.
void PutLE(std::string& out, std::uint64_t v, int nBytes) {
    for (int i = 0; i < nBytes; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

// The inverse of PutLE. It does no bounds check: the caller must know that in holds at + nBytes
// bytes. The cast matters where char is signed, as a byte of 0x80 or more would otherwise set all
// the higher bits.
std::uint64_t GetLE(std::string_view in, std::size_t at, int nBytes) {
    std::uint64_t v = 0;
    for (int i = nBytes; i-- > 0;)
        v = (v << 8) | static_cast<unsigned char>(in[at + i]);
    return v;
}

// The name must be longer than the tail, so a file called by the suffix alone does not yield an
// empty id.
bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// The common reflected CRC-32, one table lookup a byte; from a start of 0, "123456789" gives
// 0xCBF43926. The inversion on entry undoes the one on exit, so passing an earlier result as crc
// continues it: the checksum of A, then B, equals that of A and B joined. The callers rely on this
// to cover header, path and text without copying them together.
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

// Gives the first 36 bytes of a header, without its checksum. The decoders read by fixed offset,
// so the order here is the format: magic at 0, version at 8, header size at 12, encoding at 16,
// path length at 20, time at 24, text length at 32. The checksum goes to 36 by AppendRecoveryCrc.
std::string RecoveryHeaderFields(const std::string& strPath, DWORD dwEncoding, std::int64_t tWritten,
                                 DWORD dwTextLength) {
    std::string h(reinterpret_cast<const char*>(kMagic), sizeof kMagic);
    PutLE(h, RECOVERY_VERSION, 4);
    PutLE(h, RECOVERY_HEADER_SIZE, 4);
    PutLE(h, dwEncoding, 4);
    PutLE(h, strPath.size(), 4);
    PutLE(h, std::uint64_t(tWritten), 8);
    PutLE(h, dwTextLength, 4);
    return h;
}

void AppendRecoveryCrc(std::string& header, DWORD dwCrc) { PutLE(header, dwCrc, 4); }

// dwBodyCrc is the checksum of the path followed by the base text, which the caller writes after
// this header. The header's fields are hashed last, the reverse of EncodeRecoveryFile, so a body
// checksum, once computed, serves for a header with any time or encoding.
std::string RecoveryJournalHeader(const std::string& strPath, DWORD dwEncoding, std::int64_t tWritten,
                                  DWORD dwBaseLength, DWORD dwBodyCrc) {
    std::string h = RecoveryHeaderFields(strPath, dwEncoding, tWritten, dwBaseLength);
    std::string version;
    PutLE(version, RECOVERY_JOURNAL_VERSION, 4);
    // Bytes 8 to 11 are the version. They must be replaced before the checksum is taken, as it
    // covers them.
    h.replace(8, 4, version);
    AppendRecoveryCrc(h, RecoveryCrc32(h.data(), 36, dwBodyCrc));
    return h;
}

// A record is the tag, three 4-byte numbers, the inserted bytes and a checksum: 17 bytes and the
// insertion, so inserting "ab" takes 19. The offset counts in the text as the records before it
// left it, so records must be appended in the order of the changes.
void AppendRecoveryChange(std::string& out, DWORD dwOffset, DWORD dwRemoved, const void* pInserted,
                          DWORD dwInserted) {
    // out may already hold other records; the checksum starts at this one's tag.
    const std::size_t at = out.size();
    out.push_back(RECOVERY_CHANGE_TAG);
    PutLE(out, dwOffset, 4);
    PutLE(out, dwRemoved, 4);
    PutLE(out, dwInserted, 4);
    // With nothing inserted, pInserted is not touched and may be null.
    if (dwInserted)
        out.append(static_cast<const char*>(pInserted), dwInserted);
    PutLE(out, RecoveryCrc32(out.data() + at, out.size() - at), 4);
}

// Records a new name and encoding field, which replace the header's on replay. The record takes 13
// bytes and the path; its checksum covers tag, encoding, length and path.
void AppendRecoveryPath(std::string& out, const std::string& strPath, DWORD dwEncoding) {
    const std::size_t at = out.size();
    out.push_back(RECOVERY_PATH_TAG);
    PutLE(out, dwEncoding, 4);
    PutLE(out, strPath.size(), 4);
    out += strPath;
    PutLE(out, RecoveryCrc32(out.data() + at, out.size() - at), 4);
}

// The checksum runs over the 36 header bytes, then the path, then the text, and leaves out its own
// four bytes. DecodeRecoveryFile must take them in the same order.
std::string EncodeRecoveryFile(const CRecoveredText& rec) {
    std::string out = RecoveryHeaderFields(rec.strPath, RecoveryEncodingField(rec.nEncoding, rec.lineEnds),
                                           rec.tWritten, DWORD(rec.text.size()));
    DWORD crc = RecoveryCrc32(out.data(), out.size());
    crc = RecoveryCrc32(rec.strPath.data(), rec.strPath.size(), crc);
    crc = RecoveryCrc32(rec.text.data(), rec.text.size(), crc);
    AppendRecoveryCrc(out, crc);
    return out + rec.strPath + rec.text;
}

namespace {

// A name is a whole path, or a title without a folder (recovery_file.h).
bool IsPathGood(std::string_view path) {
    // "/home/a.txt", "Untitled" and the empty name pass; "notes/a.txt" does not, since it would
    // depend on the current folder. A NUL would cut the name short in a system call.
    return path.find('\0') == std::string_view::npos &&
           (path.empty() || path.front() == '/' || path.find('/') == std::string_view::npos);
}

// An encoding field of every document encoding, the seventh (UTF-8)
// included, with no bit set but the line ends'.
bool IsRecoveryEncoding(std::uint64_t dwField) {
    return (dwField & ~std::uint64_t(0xFFFF | RECOVERY_LF_ALONE)) == 0 && (dwField & 0xFFFF) < ENC_COUNT;
}
SHORT EncodingOfField(std::uint64_t dwField) { return SHORT(dwField & 0xFFFF); }
LineEnds LineEndsOfField(std::uint64_t dwField) {
    return dwField & RECOVERY_LF_ALONE ? LineEnds::Lf : LineEnds::CrLf;
}

// The header's lengths and encoding field (the same fields in both forms);
// FALSE, "damaged", when one is out of range.
struct HeaderFields {
    // The lengths are 4 bytes in the file but kept in 64 bits, so adding them to the header's size
    // cannot wrap.
    std::uint64_t nPath, nText;
    std::uint64_t dwEncoding;
};
// bytes must hold the 36 bytes of fields; the callers check the size first. The ranges are tested
// before any checksum, because these lengths decide which bytes a checksum covers and how much is
// read.
BOOL ReadHeaderFields(std::string_view bytes, HeaderFields& f, std::string& why) {
    f.nPath = GetLE(bytes, 20, 4);
    f.nText = GetLE(bytes, 32, 4);
    f.dwEncoding = GetLE(bytes, 16, 4);
    if (f.nPath > MAX_PATH_BYTES || f.nText > TEXT_CAPACITY_LIMIT || !IsRecoveryEncoding(f.dwEncoding)) {
        why = N_("damaged");
        return FALSE;
    }
    return TRUE;
}

// The text being rebuilt from the base and the records: a gap buffer, so
// that the records of typing, which stay near one place, move little.
class CReplay {
public:
    // The gap starts behind the base: for 100 bytes, m_gap is 100 and m_end is 65636, and Length()
    // gives 65636 - 65536 = 100.
    explicit CReplay(std::string_view base) : m_buf(base.size() + GAP, '\0'), m_gap(base.size()), m_end(m_buf.size()) {
        std::memcpy(m_buf.data(), base.data(), base.size());
    }
    std::size_t Length() const { return m_buf.size() - (m_end - m_gap); }
    // The caller must have checked that at + removed is within Length(). Bytes are removed by
    // widening the gap over them and inserted by filling it from the front. On "hello", Apply(1,
    // 3, "ipp") moves the gap behind "h", takes in "ell" and leaves "hippo".
    void Apply(std::size_t at, std::size_t removed, std::string_view inserted) {
        MoveGap(at);
        m_end += removed;
        if (inserted.size() > m_end - m_gap)
            Grow(inserted.size());
        std::memcpy(m_buf.data() + m_gap, inserted.data(), inserted.size());
        m_gap += inserted.size();
    }
    // The text without its soft breaks.
    std::string SavedForm() const {
        std::string out;
        out.reserve(Length());
        for (std::size_t i = 0; i < m_buf.size(); ++i) {
            // Jumps the gap once. A gap at the end of the buffer takes i to its size, so the next
            // test must check the bound again before reading.
            if (i == m_gap)
                i = m_end;
            if (i < m_buf.size() && m_buf[i] != '\r')
                out.push_back(m_buf[i]);
        }
        return out;
    }

private:
    static constexpr std::size_t GAP = 1 << 16;
    void MoveGap(std::size_t at) {
        // The bytes between at and the gap cross to its far side, so the cost is the distance
        // moved, not the text's length. The gap keeps its size; memmove is needed as source and
        // target may overlap.
        if (at < m_gap) {
            const std::size_t n = m_gap - at;
            std::memmove(m_buf.data() + m_end - n, m_buf.data() + at, n);
            m_gap -= n;
            m_end -= n;
        } else if (at > m_gap) {
            const std::size_t n = at - m_gap;
            std::memmove(m_buf.data() + m_gap, m_buf.data() + m_end, n);
            m_gap += n;
            m_end += n;
        }
    }
    void Grow(std::size_t need) {
        // Adds at least need bytes to the gap, so the insertion fits after one call. Growing by
        // half the buffer keeps many small insertions from moving the tail each time.
        const std::size_t more = std::max(need, m_buf.size() / 2) + GAP;
        const std::size_t tail = m_buf.size() - m_end;
        m_buf.resize(m_buf.size() + more);
        std::memmove(m_buf.data() + m_buf.size() - tail, m_buf.data() + m_end, tail);
        m_end = m_buf.size() - tail;
    }
    std::string m_buf;
    std::size_t m_gap, m_end;  // the gap is [m_gap, m_end)
};

// Called once the magic, the header's size and the version are checked. A damaged header, path or
// base refuses the file; a bad record only ends the replay, and what came before it is kept, so a
// journal cut off in the middle of a write still yields its text.
BOOL DecodeRecoveryJournal(std::string_view bytes, CRecoveredText& rec, std::string& why) {
    HeaderFields f;
    if (!ReadHeaderFields(bytes, f, why))
        return FALSE;
    const std::uint64_t nPath = f.nPath, nBase = f.nText;
    const std::uint64_t nWhole = RECOVERY_HEADER_SIZE + nPath + nBase;
    if (bytes.size() < nWhole) {
        why = N_("truncated");
        return FALSE;
    }
    // Body first, then the 36 header bytes, as RecoveryJournalHeader computed it.
    DWORD crc = RecoveryCrc32(bytes.data() + RECOVERY_HEADER_SIZE, std::size_t(nPath + nBase));
    crc = RecoveryCrc32(bytes.data(), 36, crc);
    std::string_view path = bytes.substr(RECOVERY_HEADER_SIZE, std::size_t(nPath));
    if (crc != DWORD(GetLE(bytes, 36, 4)) || !IsPathGood(path)) {
        why = N_("damaged");
        return FALSE;
    }
    std::string strPath(path);
    std::uint64_t dwEncoding = f.dwEncoding;
    try {
        CReplay text(bytes.substr(std::size_t(RECOVERY_HEADER_SIZE + nPath), std::size_t(nBase)));
        // Records up to the first that is cut short or does not check.
        for (std::size_t at = std::size_t(nWhole); at < bytes.size();) {
            const std::string_view rest = bytes.substr(at);
            // The length of the whole record; it stays 0 for an unknown tag or when the record's
            // length field is itself cut off. It must be known to fit in rest before the checksum
            // at its end is read.
            std::size_t n = 0;
            if (rest[0] == RECOVERY_CHANGE_TAG && rest.size() >= 13)
                n = 13 + std::size_t(GetLE(rest, 9, 4)) + 4;
            else if (rest[0] == RECOVERY_PATH_TAG && rest.size() >= 9)
                n = 9 + std::size_t(GetLE(rest, 5, 4)) + 4;
            if (n == 0 || n > rest.size() || RecoveryCrc32(rest.data(), n - 4) != DWORD(GetLE(rest, n - 4, 4)))
                break;
            if (rest[0] == RECOVERY_CHANGE_TAG) {
                const std::uint64_t offset = GetLE(rest, 1, 4), removed = GetLE(rest, 5, 4);
                // A record with a good checksum can still not fit this text. Apply does no checks,
                // so the range and the resulting length are tested here; n - 17 is the number of
                // inserted bytes.
                if (offset + removed > text.Length() || text.Length() - removed + (n - 17) > TEXT_CAPACITY_LIMIT)
                    break;
                text.Apply(std::size_t(offset), std::size_t(removed), rest.substr(13, n - 17));
            } else {
                const std::uint64_t enc = GetLE(rest, 1, 4);
                const std::string_view newPath = rest.substr(9, n - 13);
                if (!IsRecoveryEncoding(enc) || n - 13 > MAX_PATH_BYTES || !IsPathGood(newPath))
                    break;
                // Taken over together and only after all tests, so name and encoding stay a pair.
                dwEncoding = enc;
                strPath = std::string(newPath);
            }
            at += n;
        }
        // rec is first written here, after the replay; running out of memory earlier leaves it as
        // it was.
        rec.text = text.SavedForm();
    } catch (const std::bad_alloc&) {
        why = N_("too large for the memory there is");
        return FALSE;
    }
    rec.strPath = std::move(strPath);
    rec.nEncoding = EncodingOfField(dwEncoding);
    rec.lineEnds = LineEndsOfField(dwEncoding);
    rec.tWritten = std::int64_t(GetLE(bytes, 24, 8));
    return TRUE;
}

}  // namespace

BOOL DecodeRecoveryFile(std::string_view bytes, CRecoveredText& rec, std::string& why) {
    // A file shorter than the magic that matches it as far as it goes is called truncated, not
    // foreign. This includes an empty file.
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
    // The journal's version is tested first, as the test below refuses all but the whole-file
    // version.
    if (GetLE(bytes, 8, 4) == RECOVERY_JOURNAL_VERSION && GetLE(bytes, 12, 4) == RECOVERY_HEADER_SIZE)
        return DecodeRecoveryJournal(bytes, rec, why);
    if (GetLE(bytes, 8, 4) != RECOVERY_VERSION || GetLE(bytes, 12, 4) != RECOVERY_HEADER_SIZE) {
        why = N_("written by another version");
        return FALSE;
    }
    HeaderFields f;
    if (!ReadHeaderFields(bytes, f, why))
        return FALSE;
    const std::uint64_t nPath = f.nPath, nText = f.nText;
    const std::uint64_t nWhole = RECOVERY_HEADER_SIZE + nPath + nText;
    // A whole file has nothing behind its text, so extra bytes are damage too, unlike in a
    // journal.
    if (bytes.size() != nWhole) {
        why = bytes.size() < nWhole ? N_("truncated") : N_("damaged");
        return FALSE;
    }
    // Skips bytes 36 to 39, which hold the checksum itself.
    DWORD crc = RecoveryCrc32(bytes.data(), 36);
    crc = RecoveryCrc32(bytes.data() + RECOVERY_HEADER_SIZE, std::size_t(nPath + nText), crc);
    std::string_view path = bytes.substr(RECOVERY_HEADER_SIZE, std::size_t(nPath));
    if (crc != DWORD(GetLE(bytes, 36, 4)) || !IsPathGood(path)) {
        why = N_("damaged");
        return FALSE;
    }
    rec.strPath = std::string(path);
    rec.nEncoding = EncodingOfField(f.dwEncoding);
    rec.lineEnds = LineEndsOfField(f.dwEncoding);
    rec.tWritten = std::int64_t(GetLE(bytes, 24, 8));
    // Taken as it stands; the removal of CR bytes in SavedForm applies to journals alone.
    rec.text = std::string(bytes.substr(std::size_t(RECOVERY_HEADER_SIZE + nPath)));
    return TRUE;
}

namespace {

// The header's fields, checked against each other and the file's size.
BOOL DecodeRecoveryHeader(std::string_view bytes, std::uint64_t nFileSize, CRecoveryHeader& info,
                          std::string& why) {
    // bytes may be just the start of the file, with nFileSize giving its real size. The checksum
    // is not tested, as the text it covers may not be there: a TRUE here does not promise that the
    // file decodes.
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
    const std::uint64_t nVersion = GetLE(bytes, 8, 4);
    if ((nVersion != RECOVERY_VERSION && nVersion != RECOVERY_JOURNAL_VERSION) ||
        GetLE(bytes, 12, 4) != RECOVERY_HEADER_SIZE) {
        why = N_("written by another version");
        return FALSE;
    }
    HeaderFields f;
    if (!ReadHeaderFields(bytes, f, why))
        return FALSE;
    const std::uint64_t nPath = f.nPath, nText = f.nText;
    const std::uint64_t nWhole = RECOVERY_HEADER_SIZE + nPath + nText;
    // A journal's records follow its base.
    const bool bJournal = nVersion == RECOVERY_JOURNAL_VERSION;
    // A whole file must have the exact size. A journal may be longer by its records, but only up
    // to a bound, which also limits what ReadRecoveryFile will load.
    if (bJournal ? nFileSize < nWhole || nFileSize > nWhole + TEXT_CAPACITY_LIMIT + MAX_JOURNAL_SLACK
                 : nFileSize != nWhole) {
        why = nFileSize < nWhole ? N_("truncated") : N_("damaged");
        return FALSE;
    }
    info.nEncoding = EncodingOfField(f.dwEncoding);
    info.tWritten = std::int64_t(GetLE(bytes, 24, 8));
    info.dwTextLength = DWORD(nText);
    info.strPath.clear();
    // With the fixed fields alone the path is left empty and the call still succeeds;
    // ReadRecoveryHeader calls again with more bytes to get it.
    if (bytes.size() >= RECOVERY_HEADER_SIZE + nPath) {
        std::string_view path = bytes.substr(RECOVERY_HEADER_SIZE, std::size_t(nPath));
        if (!IsPathGood(path)) {
            why = N_("damaged");
            return FALSE;
        }
        info.strPath = std::string(path);
    }
    return TRUE;
}

// Up to n bytes from the start of fd.
std::string ReadStart(int fd, std::size_t n) {
    std::string bytes(n, '\0');
    std::size_t got = 0;
    // pread may return less than asked or be interrupted, so it is repeated. The end of the file
    // or an error ends the loop, and the caller sees fewer than n bytes.
    while (got < n) {
        ssize_t r = ::pread(fd, bytes.data() + got, n - got, off_t(got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += std::size_t(r);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

BOOL ReadRecoveryHeader(const std::string& path, CRecoveryHeader& info, std::string& why) {
    off_t size = 0;
    const int fd = OpenPrivateFile(path, why, &size);
    if (fd < 0)
        return FALSE;
    // The fixed fields, then the path they give the length of: never more
    // than a few kilobytes, whatever the file's size.
    std::string bytes = ReadStart(fd, RECOVERY_HEADER_SIZE);
    // The first pass proves that the path length is in range before it sizes the second read; the
    // second pass fills in the path.
    BOOL bGood = DecodeRecoveryHeader(bytes, std::uint64_t(size), info, why);
    if (bGood) {
        bytes = ReadStart(fd, RECOVERY_HEADER_SIZE + std::size_t(GetLE(bytes, 20, 4)));
        bGood = DecodeRecoveryHeader(bytes, std::uint64_t(size), info, why);
    }
    // A journal's last record is as new as the file.
    struct stat st {};
    if (bGood && GetLE(bytes, 8, 4) == RECOVERY_JOURNAL_VERSION && ::fstat(fd, &st) == 0)
        info.tWritten = std::max<std::int64_t>(info.tWritten, st.st_mtime);
    ::close(fd);
    return bGood;
}

BOOL ReadRecoveryFile(const std::string& path, CRecoveredText& rec, std::string& why) {
    off_t size = 0;
    const int fd = OpenPrivateFile(path, why, &size);
    if (fd < 0)
        return FALSE;
    // Its size is what its header says before a byte of the text is read.
    CRecoveryHeader info;
    std::string head = ReadStart(fd, RECOVERY_HEADER_SIZE);
    if (!DecodeRecoveryHeader(head, std::uint64_t(size), info, why)) {
        ::close(fd);
        return FALSE;
    }
    std::string bytes;
    try {
        bytes = ReadStart(fd, std::size_t(size));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        why = N_("too large for the memory there is");
        return FALSE;
    }
    struct stat st {};
    // 0 when the time cannot be had, so that the max below keeps the header's time.
    const std::int64_t tFile = ::fstat(fd, &st) == 0 ? std::int64_t(st.st_mtime) : 0;
    ::close(fd);
    if (!DecodeRecoveryFile(bytes, rec, why))
        return FALSE;
    // The header's time is that of the base; records appended later show only in the file's own
    // time.
    if (GetLE(bytes, 8, 4) == RECOVERY_JOURNAL_VERSION)
        rec.tWritten = std::max(rec.tWritten, tFile);
    return TRUE;
}

// A damaged file set aside earlier under the same id is replaced. The lock file stays where it is.
BOOL MoveRecoveryFileAside(const std::string& strFolder, const std::string& strId) {
    const std::string from = strFolder + "/" + strId + RECOVERY_SUFFIX;
    const std::string to = strFolder + "/" + strId + RECOVERY_DAMAGED_SUFFIX;
    // rename moves the name itself, whatever it names, and never follows it.
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string RecoveryFolder() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules ask.
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/vellora";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] == '/' ? home : "") + "/.local/state/vellora";
}

BOOL PrepareRecoveryFolder(const std::string& strFolder, std::string& why) {
    return PreparePrivateFolder(strFolder, why);
}

// Oldest first, equal times by id, so the order is the same on each call. A folder that cannot be
// opened gives an empty list, and a file whose time cannot be read counts as time 0.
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
    // Without O_CREAT, so asking leaves no lock file behind; no lock file means not in use.
    // O_NONBLOCK keeps a FIFO under this name from blocking the call.
    int fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    // A shared lock is refused while another open descriptor holds the exclusive one of
    // LockRecoveryId, but two callers asking at once do not refuse each other.
    BOOL bInUse = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return bInUse;
}

// The caller owns the returned descriptor and keeps it open for as long as it uses the id: closing
// it, or the end of the process, releases the lock. -1 means that the lock is held elsewhere or
// could not be taken.
int LockRecoveryId(const std::string& strFolder, const std::string& strId) {
    const std::string lock = strFolder + "/" + strId + RECOVERY_LOCK_SUFFIX;
    // Read-only: a lock needs no writing, and no name here is opened to write.
    int fd = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat st {};
    // The name may have existed before, so what was opened must be a regular file of this user.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void RemoveStaleLocks(const std::string& strFolder) {
    // The names are gathered first, so that no file is removed while readdir walks the folder.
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
        // A recovery file still needs its lock's name, so the pair is left alone.
        if (::lstat((strFolder + "/" + id + RECOVERY_SUFFIX).c_str(), &st) == 0)
            continue;
        // An editor that has not written its recovery file yet still holds its lock; the attempt
        // fails and its lock file stays.
        int fd = LockRecoveryId(strFolder, id);
        if (fd < 0)
            continue;
        // Held by us now: no editor can be using it.
        ::unlink((strFolder + "/" + id + RECOVERY_LOCK_SUFFIX).c_str());
        ::close(fd);
    }
}

// The recovery file goes first: if the second step is not reached, what remains is a lone lock
// file, which RemoveStaleLocks can clear. A name already gone is no error.
void RemoveRecoveryFiles(const std::string& strFolder, const std::string& strId) {
    ::unlink((strFolder + "/" + strId + RECOVERY_SUFFIX).c_str());
    ::unlink((strFolder + "/" + strId + RECOVERY_LOCK_SUFFIX).c_str());
}

std::string NewRecoveryId() {
    unsigned char bytes[4] = {};
    // Rather than wait for the system's random source, the last part falls back to bytes of the
    // clock's nanoseconds. Process id and time in seconds precede it, as in "1234-1000-0a1b2c3d",
    // so the random part need only tell apart ids made by one process within a second.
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
