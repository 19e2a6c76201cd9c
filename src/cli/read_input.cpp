/*
 * Brings a command's input into memory either as one whole block or a block at a time. The
 * whole-block path hands regular files to the document's reader and reads pipes and devices itself
 * into a buffer that grows. The streaming path rests on Fill, whose short count marks the end of
 * the input, and the line scan, the unmapped pieces and both piece classes rely on that.
 * FollowLineEnds has to come before the first read, or the scan of a pipe would miss the bytes
 * already taken.
 */
#include "cli/read_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_app_host.h"
#include "cli/cli_report.h"
#include "document/kept_bytes.h"
#include "document/vellora_doc.h"
#include "framework/i18n/translation.h"

namespace {
// The most the editor's text (and so any block handed to it) can hold.
constexpr DWORD MAX_BLOCK = 0x7FFFFFFF;
constexpr DWORD FIRST_SIZE = 64 * 1024;

HGLOBAL ReadAll(int fd, const char* shown, DWORD dwHint, DWORD* pdwLength) {
    DWORD capacity = dwHint ? dwHint : FIRST_SIZE;
    CGlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, capacity));
    if (!block) {
        CliError("not enough memory to read %s", shown);
        return nullptr;
    }
    DWORD length = 0;
    for (;;) {
        if (length == capacity) {
            // At the cap the block cannot grow, so one byte is read aside to tell an input of
            // exactly MAX_BLOCK bytes, which is accepted, from a longer one.
            if (capacity == MAX_BLOCK) {
                BYTE probe;
                ssize_t more;
                do
                    more = read(fd, &probe, 1);
                while (more < 0 && errno == EINTR);
                if (more == 0)
                    break;
                CliError("%s is too large (more than %u bytes)", shown, MAX_BLOCK);
                return nullptr;
            }
            // Doubling from 64 KB reaches 1073741824, which is above MAX_BLOCK / 2 (1073741823),
            // so the next step is MAX_BLOCK itself and not 2147483648, one past the cap.
            const DWORD grown = capacity > MAX_BLOCK / 2 ? MAX_BLOCK : capacity * 2;
            HGLOBAL hGrown = GlobalReAlloc(block.get(), grown, GMEM_MOVEABLE);
            if (!hGrown) {
                CliError("not enough memory to read %s", shown);
                return nullptr;
            }
            // The reallocation has used up the old handle: it is let go without being freed before
            // the new one is taken over.
            block.Release();
            block.Reset(hGrown);
            capacity = grown;
        }
        ssize_t got;
        {
            // The lock lasts for the read alone, because the block must be unlocked when
            // GlobalReAlloc may move it.
            CGlobalLock lock(block.get());
            got = read(fd, lock.get() + length, capacity - length);
        }
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            CliError("cannot read %s: %s", shown, std::strerror(error));
            return nullptr;
        }
        if (got == 0)
            break;
        length += static_cast<DWORD>(got);
    }
    *pdwLength = length;
    return block.Release();
}
}  // namespace

HGLOBAL CliReadFile(LPCSTR lpszPath, DWORD* pdwLength) {
    if (!lpszPath || std::strcmp(lpszPath, "-") == 0)
        return ReadAll(STDIN_FILENO, AfxTr("standard input"), 0, pdwLength);

    // Files are read by the editor's own reader, so that the tool sees the
    // bytes (and refuses the files) that UUENCODE From File and File Open
    // do; its reports reach standard error through the tool's app host.
    // Pipes, devices and folders, which that reader cannot measure, are read
    // here to their end.
    struct stat st {};
    // A path that stat cannot find goes to the editor's reader too, which then reports the failure
    // in its own words.
    if (stat(lpszPath, &st) != 0 || S_ISREG(st.st_mode)) {
        CVelloraDoc doc;
        DWORD dwLength = 0;
        // The count of reports before the read tells a failure the reader has already reported
        // from a silent one, so the user gets one error line and not two or none.
        const int reports = CliHostReports();
        HGLOBAL hBlock = doc.ReadFileBlock(lpszPath, dwLength);
        if (hBlock)
            *pdwLength = dwLength;
        else if (CliHostReports() == reports)  // the reader is quiet about memory
            CliError("not enough memory to read '%s'", lpszPath);
        return hBlock;
    }

    std::string shown = std::string("'") + lpszPath + "'";
    const int fd = open(lpszPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        CliError("cannot open %s: %s", shown.c_str(), std::strerror(errno));
        return nullptr;
    }
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        CliError("cannot read %s: %s", shown.c_str(), std::strerror(EISDIR));
        return nullptr;
    }
    // A regular file's size is a good first block; one byte more lets the
    // end be seen without growing.
    DWORD hint = 0;
    // The first stat saw something other than a regular file, so this holds only when the path
    // came to name another file before the open.
    if (S_ISREG(st.st_mode)) {
        if (st.st_size > static_cast<off_t>(MAX_BLOCK)) {
            close(fd);
            CliError("%s is too large (more than %u bytes)", shown.c_str(), MAX_BLOCK);
            return nullptr;
        }
        // A file of 10 bytes gets a block of 11: the first read gives 10, the next finds the end
        // in the spare byte, and nothing is doubled. At MAX_BLOCK there is no room for the spare
        // byte, and ReadAll's one-byte probe finds the end instead.
        hint = st.st_size == MAX_BLOCK ? MAX_BLOCK : static_cast<DWORD>(st.st_size) + 1;
    }
    HGLOBAL hBlock = ReadAll(fd, shown.c_str(), hint, pdwLength);
    close(fd);
    return hBlock;
}

// Standard input is borrowed, never owned, so it stays open.
CCliInput::~CCliInput() {
    if (m_bOwned && m_fd >= 0)
        close(m_fd);
}

bool CCliInput::Open(LPCSTR lpszPath) {
    if (!lpszPath || std::strcmp(lpszPath, "-") == 0) {
        m_fd = STDIN_FILENO;
        m_shown = AfxTr("standard input");
        return true;
    }
    m_shown = std::string("'") + lpszPath + "'";
    const int fd = open(lpszPath, O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode) &&
        !(S_ISREG(st.st_mode) && st.st_size > static_cast<off_t>(MAX_BLOCK))) {
        m_fd = fd;
        m_bOwned = true;
        return true;
    }
    if (fd >= 0)
        close(fd);
    // A file that cannot be opened or is refused: the whole-file reader
    // gives the report the other subcommands give.
    DWORD dwLength = 0;
    // The reader is called for its error line. Should it succeed after all, the block is freed and
    // a general line is written, so that Open never fails without a report.
    if (CGlobalBlock block(CliReadFile(lpszPath, &dwLength)); block) {
        CliError("cannot read %s", m_shown.c_str());
    }
    return false;
}

// Standard input redirected from a regular file can be rewound as well. The type is checked
// besides the seek because some devices accept a seek without being able to give the same bytes
// twice.
bool CCliInput::Rewind() {
    struct stat st {};
    if (!(fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode) && lseek(m_fd, 0, SEEK_SET) == 0))
        return false;
    // The mapping keeps a position of its own, which the seek on the descriptor does not move.
    if (m_mapping.Active())
        m_mapping.Seek(0);
    m_bReadToEnd = false;
    return true;
}

bool CCliInput::FollowLineEnds(CLineEndsScan* pScan) {
    if (!Rewind()) {
        m_pLineEnds = pScan;  // seen as it is read
        return true;
    }
    std::vector<BYTE> block(CLI_BLOCK_SIZE);
    // The count starts at a full block only to enter the loop. A short block is the end of the
    // file, and a scan that has decided needs no more. m_pLineEnds stays null on this path, so
    // Fill does not show the scan the same bytes a second time.
    for (long long got = CLI_BLOCK_SIZE; got == CLI_BLOCK_SIZE && !pScan->Decided();) {
        if ((got = Fill(block.data(), CLI_BLOCK_SIZE)) < 0)
            return false;
        pScan->Put(block.data(), size_t(got));
    }
    pScan->End();
    return Rewind();
}

// A pipe has no offset, so the seek fails and the input goes on being read. The result of Start is
// not kept, since NextPiece and Guarded ask Active each time.
void CCliInput::Map() {
    const off_t from = lseek(m_fd, 0, SEEK_CUR);
    if (from >= 0)
        m_mapping.Start(m_fd, from, m_shown);
}

long long CCliInput::NextPiece(const BYTE** ppPiece, BYTE* buffer, DWORD n) {
    if (m_mapping.Active()) {
        const long long got = m_mapping.Next(ppPiece, n);
        if (got >= 0)
            return got;
        // A window that would not map: the file is read on from there.
        if (lseek(m_fd, m_mapping.Position(), SEEK_SET) < 0) {
            CliError("cannot read %s: %s", m_shown.c_str(), std::strerror(errno));
            return -1;
        }
    }
    // A short read was the end: a terminal is not asked for more.
    *ppPiece = buffer;
    if (m_bReadToEnd)
        return 0;
    const long long got = Fill(buffer, n);
    m_bReadToEnd = got >= 0 && got < n;
    return got;
}

bool CCliInput::Guarded(const std::function<void()>& fn) {
    // Without a mapping the pieces lie in the caller's buffer, where a file cut short cannot raise
    // SIGBUS.
    if (!m_mapping.Active()) {
        fn();
        return true;
    }
    return m_mapping.Guarded(fn);
}

// Repeats the read because a pipe may give less than was asked: at 65536 bytes a time, a block of
// 1048576 takes 16 reads. An error gives -1 even when part of the block has been filled.
long long CCliInput::Fill(BYTE* p, DWORD n) {
    DWORD got = 0;
    while (got < n) {
        const ssize_t r = read(m_fd, p + got, n - got);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            CliError("cannot read %s: %s", m_shown.c_str(), std::strerror(errno));
            return -1;
        }
        if (r == 0)
            break;
        got += static_cast<DWORD>(r);
    }
    // The scan sees the block before the caller can make output from it. When the input ends
    // exactly at a block's edge, End comes with the next call, which gets 0 bytes.
    if (m_pLineEnds) {
        m_pLineEnds->Put(p, got);
        if (got < n)  // the end of the input
            m_pLineEnds->End();
    }
    return got;
}

// Gathers blocks in m_buf until a cut is found past the block size, hands out the bytes before it
// and keeps the rest for the next call. With LFs at offsets 1048575 and 1048576 and a letter at
// 1048577, the cut is 1048577: both LFs stay in this piece and the next begins with the letter.
int CCliLinePieces::Next(HGLOBAL* phPiece, DWORD* pdwLength) {
    size_t cut = std::string::npos;
    for (;;) {
        if (m_scanned < CLI_BLOCK_SIZE && m_buf.size() > CLI_BLOCK_SIZE) {
            // Only a cut past the block size counts: the state there is the
            // last kept byte before it.
            m_scanned = CLI_BLOCK_SIZE;
            size_t i = m_scanned;
            // Dropped bytes are stepped over, so that an LF followed by some of them still counts
            // as the last kept byte.
            while (i > 0 && !IsKeptByte(BYTE(m_buf[i - 1])))
                --i;
            m_bAfterLf = i > 0 && m_buf[i - 1] == '\n';
        }
        if (m_scanned >= CLI_BLOCK_SIZE) {
            // m_scanned lives on from one block to the next, so a very long line is searched once
            // and not from its start after each read.
            for (; m_scanned < m_buf.size(); ++m_scanned) {
                const BYTE b = BYTE(m_buf[m_scanned]);
                if (!IsKeptByte(b))
                    continue;
                if (b != '\n' && m_bAfterLf) {
                    cut = m_scanned;
                    break;
                }
                m_bAfterLf = b == '\n';
            }
        }
        if (cut != std::string::npos || m_bEnd)
            break;
        const size_t had = m_buf.size();
        m_buf.resize(had + CLI_BLOCK_SIZE);
        const long long got = m_input.Fill(reinterpret_cast<BYTE*>(m_buf.data() + had), CLI_BLOCK_SIZE);
        if (got < 0)
            return -1;
        m_buf.resize(had + size_t(got));
        m_bEnd = got < CLI_BLOCK_SIZE;
    }
    if (cut == std::string::npos)
        cut = m_buf.size();
    // A cut found by the search is at least CLI_BLOCK_SIZE, so 0 means an empty buffer at the end
    // of the input.
    if (cut == 0)
        return 0;
    HGLOBAL hPiece = GlobalAlloc(GMEM_MOVEABLE, DWORD(cut));
    if (!hPiece) {
        CliError("not enough memory to read %u bytes", DWORD(cut));
        return -1;
    }
    std::memcpy(GlobalLock(hPiece), m_buf.data(), cut);
    GlobalUnlock(hPiece);
    m_buf.erase(0, cut);
    // The offsets in m_buf have shifted, so the search starts afresh, and m_bAfterLf is worked out
    // again by looking back from the block size.
    m_scanned = 0;
    m_bAfterLf = false;
    *phPiece = hPiece;
    *pdwLength = DWORD(cut);
    return 1;
}

int CCliKeptPieces::Next(HGLOBAL* phPiece, DWORD* pdwLength, bool* pbInRun) {
    m_raw.resize(CLI_BLOCK_SIZE);
    for (;;) {
        const long long got = m_input.Fill(reinterpret_cast<BYTE*>(m_raw.data()), CLI_BLOCK_SIZE);
        if (got <= 0)
            return got < 0 ? -1 : 0;
        // The kept bytes are moved to the front of m_raw, and those after them are stale.
        const DWORD kept = DWORD(KeepBytesInPlace(reinterpret_cast<BYTE*>(m_raw.data()), size_t(got)));
        if (kept == 0)
            continue;  // dropped bytes only: nothing to hand on
        HGLOBAL hPiece = GlobalAlloc(GMEM_MOVEABLE, kept);
        if (!hPiece) {
            CliError("not enough memory to read %u bytes", kept);
            return -1;
        }
        std::memcpy(GlobalLock(hPiece), m_raw.data(), kept);
        GlobalUnlock(hPiece);
        *pbInRun = m_bEndedWithLf && m_raw[0] == '\n';
        // Updated only after *pbInRun has used the old value. A block of dropped bytes alone
        // leaves it as it was, so "a\n", such a block and then "\nb" still count as one split run.
        m_bEndedWithLf = m_raw[kept - 1] == '\n';
        *phPiece = hPiece;
        *pdwLength = kept;
        return 1;
    }
}

