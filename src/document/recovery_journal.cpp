#include "document/recovery_journal.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "document/recovery_file.h"
#include "document/vellora_doc.h"
#include "framework/exception.h"
#include "framework/format_text.h"
#include "framework/memory.h"
#include "framework/save_file.h"
#include "framework/timer.h"
#include "framework/translation.h"

namespace {

// One line on standard error, in the user's language (the catalogue is read
// only, so the writer thread may use it too).
void TellFailure(const std::string& strPath, int nError) {
    std::string line = FormatText(AfxTr("cannot keep the unsaved text in %1: %2"), {strPath, std::strerror(nError)});
    std::fprintf(stderr, "vellora: %s\n", line.c_str());
}
// More changes than these between two ticks (a long paste, a large Rich
// Text, many autorepeated keys) cost more to keep than one copy of a text
// of ordinary size: the next tick copies the text instead.
constexpr std::size_t MAX_PENDING_CHANGES = 4096;
constexpr std::size_t MAX_PENDING_BYTES = std::size_t(4) << 20;
// The text is copied for the writer in slices of this size, one a tick of
// a fast timer, so that a large text never holds up typing for long.
constexpr std::size_t COPY_SLICE = std::size_t(8) << 20;
// The writer writes in pieces of this size, and stops between two pieces
// when the file is to go.
constexpr std::size_t WRITE_PIECE = std::size_t(1) << 20;
}  // namespace

CRecoveryJournal::CRecoveryJournal(CVelloraDoc* pDoc, std::string strFolder)
    : m_pDoc(pDoc), m_strFolder(std::move(strFolder)), m_strId(NewRecoveryId()), m_nCopySlice(COPY_SLICE) {}

CRecoveryJournal::~CRecoveryJournal() {
    StopTimer();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
        m_bCancel = true;
        m_job.reset();
    }
    m_cvWork.notify_all();
    if (m_writer.joinable())
        m_writer.join();
    // The lock goes with the process; the file stays for the next start.
    if (m_hLock >= 0)
        ::close(m_hLock);
}

std::string CRecoveryJournal::GetFilePath() const { return m_strFolder + "/" + m_strId + RECOVERY_SUFFIX; }

void CRecoveryJournal::StopTracking() {
    m_bTracking = false;
    m_pending.clear();
    m_pending.shrink_to_fit();
    m_nPendingBytes = 0;
    AbandonCopy();
}

void CRecoveryJournal::AbandonCopy() {
    m_bCopying = false;
    m_copy = std::string();
    m_dwCopied = 0;
    if (m_nCopyTimer)
        AfxGetTimerHost()->KillTimer(m_nCopyTimer);
    m_nCopyTimer = 0;
}

void CRecoveryJournal::StartTimer() {
    if (!m_nTimer)
        m_nTimer = AfxGetTimerHost()->SetTimer(TICK_MS, [this] { Tick(); });
}

void CRecoveryJournal::StopTimer() {
    if (m_nTimer)
        AfxGetTimerHost()->KillTimer(m_nTimer);
    m_nTimer = 0;
    AbandonCopy();
}

bool CRecoveryJournal::CopySlice() {
    try {
        if (!m_bCopying) {
            m_bCopying = true;
            m_copy.clear();
            m_dwCopied = 0;
            m_copy.reserve(m_pDoc->m_dwLength);
        }
        CGlobalLock text(m_pDoc->m_hText);
        const DWORD dwLength = text.get() ? m_pDoc->m_dwLength : 0;
        const DWORD n = DWORD(std::min<std::size_t>(m_nCopySlice, dwLength - m_dwCopied));
        m_copy.append(reinterpret_cast<const char*>(text.get()) + m_dwCopied, n);
        m_dwCopied += n;
        if (m_dwCopied < dwLength) {
            // The rest comes in slices between the messages, soon.
            if (!m_nCopyTimer)
                m_nCopyTimer = AfxGetTimerHost()->SetTimer(COPY_TICK_MS, [this] { Tick(); });
            return false;
        }
    } catch (const std::bad_alloc&) {
        AbandonCopy();
        return false;  // the next tick tries again
    }
    if (m_nCopyTimer)
        AfxGetTimerHost()->KillTimer(m_nCopyTimer);
    m_nCopyTimer = 0;
    m_bCopying = false;
    return true;
}

void CRecoveryJournal::ChangeCopy(const TextChange& change) {
    // The copy holds the text's first m_dwCopied bytes; the rest is copied
    // from the text as it is then.
    const std::uint64_t end = std::uint64_t(change.dwOffset) + change.dwRemoved;
    if (change.kind == TextChangeKind::Reset || m_bInPass) {
        AbandonCopy();
    } else if (change.dwOffset >= m_dwCopied) {
        return;
    } else if (end > m_dwCopied) {
        // Reaches past the copied part: that part ends where it begins.
        m_copy.resize(change.dwOffset);
        m_dwCopied = change.dwOffset;
    } else {
        try {
            m_copy.replace(change.dwOffset, change.dwRemoved, reinterpret_cast<const char*>(change.pInserted),
                           change.pInserted ? change.dwInserted : 0);
            m_dwCopied = m_dwCopied - change.dwRemoved + change.dwInserted;
        } catch (const std::bad_alloc&) {
            AbandonCopy();
        }
    }
}

void CRecoveryJournal::OnTextChange(const TextChange& change) {
    // An editor with nothing unsaved does not wake up.
    StartTimer();
    if (m_bCopying)
        ChangeCopy(change);
    if (!m_bTracking)
        return;  // the next tick copies the text
    if (change.kind == TextChangeKind::Reset || m_pending.size() >= MAX_PENDING_CHANGES ||
        m_nPendingBytes + change.dwInserted > MAX_PENDING_BYTES) {
        StopTracking();
        return;
    }
    try {
        m_pending.push_back(Change{change.dwOffset, change.dwRemoved,
                                   std::string(reinterpret_cast<const char*>(change.pInserted),
                                               change.pInserted ? change.dwInserted : 0)});
        m_nPendingBytes += change.dwInserted + sizeof(Change);
    } catch (const std::bad_alloc&) {
        StopTracking();
    }
}

void CRecoveryJournal::OnBeginPass() {
    // A whole-text pass reports a change for every line; one copy of the
    // text afterwards costs what the pass did.
    m_bInPass = true;
    StopTracking();
}

void CRecoveryJournal::Tick() {
    // Inside a command the text may be in motion.
    if (m_nDepth > 0 || m_bInPass)
        return;
    bool bLost = false, bFailed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::swap(bLost, m_bMirrorLost);
        std::swap(bFailed, m_bWriteFailed);
    }
    if (!m_pDoc->IsModified()) {
        if (m_bSent)
            Discard();
        else
            StopTracking();
        StopTimer();
        return;
    }
    if (bLost)
        StopTracking();

    Job job;
    job.strPath = m_pDoc->GetPathName();
    job.nEncoding = m_pDoc->m_nEncoding;
    const bool bNews = !m_bSent || bFailed || job.strPath != m_strSentPath ||
                       job.nEncoding != m_nSentEncoding || !m_pending.empty();
    if (!m_bTracking) {
        if (!CopySlice())
            return;
        job.base = std::move(m_copy);
        m_copy = std::string();
        job.bBase = true;
        m_pending.clear();
        m_nPendingBytes = 0;
        m_bTracking = true;
    } else if (!bNews) {
        return;
    } else {
        job.changes = std::move(m_pending);
        m_pending.clear();
        m_nPendingBytes = 0;
    }
    job.tWritten = std::int64_t(std::time(nullptr));
    m_strSentPath = job.strPath;
    m_nSentEncoding = job.nEncoding;
    m_bSent = true;
    Post(std::move(job));
}

void CRecoveryJournal::Post(Job&& job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_job && !job.bBase) {
            // The writer has not taken the last one yet: this one follows it.
            for (Change& c : job.changes)
                m_job->changes.push_back(std::move(c));
            m_job->strPath = std::move(job.strPath);
            m_job->nEncoding = job.nEncoding;
            m_job->tWritten = job.tWritten;
        } else {
            m_job = std::move(job);
        }
        if (!m_writer.joinable())
            m_writer = std::thread([this] { RunWriter(); });
    }
    m_cvWork.notify_one();
}

void CRecoveryJournal::Flush() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cvIdle.wait(lock, [this] { return !m_bBusy && !m_job; });
}

void CRecoveryJournal::Discard() {
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_job.reset();
        m_bCancel = true;
        m_cvIdle.wait(lock, [this] { return !m_bBusy; });
        m_bCancel = false;
        m_bMirrorLost = false;
        m_bWriteFailed = false;
        m_mirror.clear();
        m_mirror.shrink_to_fit();
        if (m_bSent || m_hLock >= 0)
            RemoveRecoveryFiles(m_strFolder, m_strId);
        if (m_hLock >= 0)
            ::close(m_hLock);
        m_hLock = -1;
    }
    m_bSent = false;
    m_strSentPath.clear();
    m_nSentEncoding = -1;
    StopTracking();
}

BOOL CRecoveryJournal::Adopt(const std::string& strId) {
    Discard();
    std::lock_guard<std::mutex> lock(m_mutex);
    int fd = LockRecoveryId(m_strFolder, strId);
    if (fd < 0)
        return FALSE;
    m_hLock = fd;
    m_strId = strId;
    // Its file is there: a Discard removes it even before the next write.
    m_bSent = true;
    StartTimer();
    return TRUE;
}

void CRecoveryJournal::RunWriter() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_cvWork.wait(lock, [this] { return m_bStop || m_job; });
        if (m_bStop)
            break;
        Job job = std::move(*m_job);
        m_job.reset();
        m_bBusy = true;
        lock.unlock();
        bool bKept = ApplyToMirror(job);
        bool bWritten = bKept && WriteMirror(job);
        lock.lock();
        m_bBusy = false;
        if (!bKept)
            m_bMirrorLost = true;
        else if (!bWritten && !m_bCancel)
            m_bWriteFailed = true;
        m_cvIdle.notify_all();
    }
}

bool CRecoveryJournal::ApplyToMirror(Job& job) {
    try {
        if (job.bBase) {
            m_mirror = std::move(job.base);
            job.base = std::string();
        }
        for (const Change& c : job.changes) {
            if (std::uint64_t(c.dwOffset) + c.dwRemoved > m_mirror.size()) {
                m_mirror.clear();
                return false;
            }
            m_mirror.replace(c.dwOffset, c.dwRemoved, c.inserted);
        }
    } catch (const std::bad_alloc&) {
        m_mirror = std::string();
        return false;
    }
    return true;
}

bool CRecoveryJournal::WriteMirror(const Job& job) {
    if (m_hLock < 0)
        m_hLock = LockRecoveryId(m_strFolder, m_strId);
    if (m_hLock < 0)
        return false;
    // The saved form: the text without its soft breaks.
    const char* p = m_mirror.data();
    const std::size_t n = m_mirror.size();
    const std::size_t nBreaks = std::size_t(std::count(p, p + n, '\r'));
    std::string header = RecoveryHeaderFields(job.strPath, job.nEncoding, job.tWritten, DWORD(n - nBreaks));
    DWORD crc = RecoveryCrc32(header.data(), header.size());
    crc = RecoveryCrc32(job.strPath.data(), job.strPath.size(), crc);
    for (std::size_t at = 0; at < n;) {
        const char* cr = static_cast<const char*>(std::memchr(p + at, '\r', n - at));
        const std::size_t end = cr ? std::size_t(cr - p) : n;
        crc = RecoveryCrc32(p + at, end - at, crc);
        at = end + 1;
    }
    AppendRecoveryCrc(header, crc);
    header += job.strPath;

    CSaveFile file;
    CFileException fe;
    if (!file.Open(GetFilePath(),
                   CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CSaveFile::modePrivate, &fe)) {
        if (!m_bToldFailure)
            TellFailure(GetFilePath(), fe.m_lOsError);
        m_bToldFailure = true;
        return false;
    }
    try {
        file.Write(header.data(), UINT(header.size()));
        std::string piece;
        piece.reserve(WRITE_PIECE);
        auto writePiece = [&] {
            if (m_bCancel)
                return false;
            file.Write(piece.data(), UINT(piece.size()));
            piece.clear();
            return true;
        };
        for (std::size_t at = 0; at < n;) {
            const char* cr = static_cast<const char*>(std::memchr(p + at, '\r', n - at));
            const std::size_t end = cr ? std::size_t(cr - p) : n;
            while (at < end) {
                const std::size_t take = std::min(end - at, WRITE_PIECE - piece.size());
                piece.append(p + at, take);
                at += take;
                if (piece.size() == WRITE_PIECE && !writePiece()) {
                    file.Abort();
                    return false;
                }
            }
            at = end + 1;
        }
        if (!writePiece()) {
            file.Abort();
            return false;
        }
        file.Close();
    } catch (const CFileException& e) {
        file.Abort();
        if (!m_bToldFailure)
            TellFailure(GetFilePath(), e.m_lOsError);
        m_bToldFailure = true;
        return false;
    } catch (const std::bad_alloc&) {
        file.Abort();
        return false;
    }
    m_bToldFailure = false;
    return true;
}
