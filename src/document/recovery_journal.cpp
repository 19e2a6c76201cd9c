#include "document/recovery_journal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "document/recovery_file.h"
#include "document/vellora_doc.h"
#include "framework/base/format_text.h"
#include "framework/base/memory.h"
#include "framework/docview/app.h"
#include "framework/docview/frame_wnd.h"
#include "framework/files/private_file.h"
#include "framework/files/shown_name.h"
#include "framework/i18n/translation.h"
#include "framework/window/timer.h"

namespace {

// One line on standard error, in the user's language (the catalogue is read
// only, so the writer thread may use it too).
void TellFailure(const std::string& strPath, int nError) {
    std::string line = FormatText(AfxTr("cannot keep the unsaved text in %1: %2"), {strPath, std::strerror(nError)});
    std::fprintf(stderr, "vellora: %s\n", line.c_str());
}
// More record bytes than these between two ticks (a whole re-wrap of a
// large text, a huge paste) cost more than the text written once more: the
// next tick takes a new base instead.
constexpr std::size_t MAX_PENDING_BYTES = std::size_t(16) << 20;
// The base is taken from the text in slices of this size, one a tick of a
// fast timer, so that a large text never holds up typing for long; no more
// than two slices wait for the writer at a time.
constexpr std::size_t COPY_SLICE = std::size_t(8) << 20;
// The record may grow to the size of the text, and at least to this,
// before the file is written whole again.
constexpr std::uint64_t REWRITE_MIN = std::uint64_t(64) << 10;
}  // namespace

CRecoveryJournal::CRecoveryJournal(CVelloraDoc* pDoc, std::string strFolder)
    : m_pDoc(pDoc), m_strFolder(std::move(strFolder)), m_strId(NewRecoveryId()), m_nCopySlice(COPY_SLICE) {}

CRecoveryJournal::~CRecoveryJournal() {
    StopTimer();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
        m_bCancel = true;
        m_jobs.clear();
    }
    m_cvWork.notify_all();
    if (m_writer.joinable())
        m_writer.join();
    // The lock goes with the process; the file stays for the next start.
    CloseNew();
    if (m_hFile >= 0)
        ::close(m_hFile);
    if (m_hLock >= 0)
        ::close(m_hLock);
}

std::string CRecoveryJournal::GetFilePath() const { return m_strFolder + "/" + m_strId + RECOVERY_SUFFIX; }

void CRecoveryJournal::LoseStep() {
    m_bInStep = false;
    m_pending = std::string();
    m_nPendingChanges = 0;
}

void CRecoveryJournal::AbandonCopy() {
    m_bCopying = false;
    m_dwCopied = 0;
    m_nNewBase = 0;
    m_newRecords = std::string();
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

std::string CRecoveryJournal::RecoveryName() const {
    // The caption's name: a text without a path may have a title of its own.
    if (std::string strPath = m_pDoc->GetPathName(); !strPath.empty())
        return strPath;
    const std::string& strTitle = m_pDoc->GetTitle();
    return strTitle == "untitled" || strTitle.find('/') != std::string::npos ? std::string() : strTitle;
}

void CRecoveryJournal::StartCopy() {
    AbandonCopy();
    m_bCopying = true;
    Job job{Job::BEGIN_BASE, {}, RecoveryName(), RecoveryEncodingField(m_pDoc->m_nEncoding, m_pDoc->m_lineEnds),
            std::int64_t(std::time(nullptr))};
    m_strSentPath = job.strPath;
    m_dwSentEncoding = job.dwEncoding;
    m_bSent = true;
    Post(std::move(job));
}

bool CRecoveryJournal::CopySlice() {
    {
        // The writer is behind: the slice waits, rather than memory grow.
        std::lock_guard<std::mutex> lock(m_mutex);
        std::size_t nQueued = 0;
        for (const Job& job : m_jobs)
            nQueued += job.bytes.size();
        if (nQueued > 2 * m_nCopySlice) {
            if (!m_nCopyTimer)
                m_nCopyTimer = AfxGetTimerHost()->SetTimer(COPY_TICK_MS, [this] { Tick(); });
            return false;
        }
    }
    try {
        CGlobalLock text(m_pDoc->m_hText);
        const DWORD dwLength = text.get() ? m_pDoc->m_dwLength : 0;
        const DWORD n = DWORD(std::min<std::size_t>(m_nCopySlice, dwLength - m_dwCopied));
        if (n) {
            Post(Job{Job::BASE_BYTES, std::string(reinterpret_cast<const char*>(text.get()) + m_dwCopied, n), {}, 0, 0});
            m_dwCopied += n;
            m_nNewBase += n;
        }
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
    return true;
}

void CRecoveryJournal::ChangeCopy(const TextChange& change) {
    // The base so far, with m_newRecords applied, is the text's first
    // m_dwCopied bytes; the rest is taken from the text as it is then.
    if (change.kind == TextChangeKind::Reset || m_bInPass) {
        AbandonCopy();
        return;
    }
    if (change.dwOffset >= m_dwCopied)
        return;
    const std::uint64_t end = std::uint64_t(change.dwOffset) + change.dwRemoved;
    // A change reaching past the part taken takes only its own share of
    // that part; what it removed beyond is never taken.
    const DWORD dwRemoved = end > m_dwCopied ? m_dwCopied - change.dwOffset : change.dwRemoved;
    try {
        AppendRecoveryChange(m_newRecords, change.dwOffset, dwRemoved, change.pInserted,
                             change.pInserted ? change.dwInserted : 0);
    } catch (const std::bad_alloc&) {
        AbandonCopy();
        return;
    }
    m_dwCopied = m_dwCopied - dwRemoved + (change.pInserted ? change.dwInserted : 0);
}

void CRecoveryJournal::OnTextChange(const TextChange& change) {
    if (m_bOff)
        return;
    // An editor with nothing unsaved does not wake up.
    StartTimer();
    if (m_bCopying)
        ChangeCopy(change);
    if (!m_bInStep)
        return;
    if (change.kind == TextChangeKind::Reset || m_pending.size() + change.dwInserted > MAX_PENDING_BYTES) {
        LoseStep();
        return;
    }
    try {
        AppendRecoveryChange(m_pending, change.dwOffset, change.dwRemoved, change.pInserted,
                             change.pInserted ? change.dwInserted : 0);
        ++m_nPendingChanges;
    } catch (const std::bad_alloc&) {
        LoseStep();
    }
}

void CRecoveryJournal::OnBeginPass() {
    // A whole-text pass reports a change for every line; one base taken
    // afterwards costs what the pass did.
    m_bInPass = true;
    LoseStep();
    AbandonCopy();
}

void CRecoveryJournal::Tick() {
    // Inside a command the text may be in motion.
    if (m_nDepth > 0 || m_bInPass)
        return;
    if (m_bLimitReached && !m_bOff) {
        // The file size limit holds for the whole session: one notice, and
        // the editor goes on without a recovery file.
        m_bOff = true;
        LoseStep();
        StopTimer();
        const std::string line = FormatText(AfxTr("unsaved text is no longer kept: %1: %2"),
                                            {ShownFileName(GetFilePath()), std::strerror(EFBIG)});
        std::fprintf(stderr, "vellora: %s\n", line.c_str());
        if (CWinApp* pApp = AfxGetApp(); pApp && pApp->m_pMainWnd)
            pApp->m_pMainWnd->SetMessageText(line);
        return;
    }
    if (m_bOff)
        return;
    bool bFailed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::swap(bFailed, m_bWriteFailed);
    }
    if (!m_pDoc->IsModified()) {
        if (m_bSent)
            Discard();
        else
            LoseStep();
        StopTimer();
        return;
    }
    if (bFailed) {
        // The file on disk may end in a torn record: a new one is written.
        LoseStep();
        AbandonCopy();
    }

    const std::string strPath = RecoveryName();
    const DWORD dwEncoding = RecoveryEncodingField(m_pDoc->m_nEncoding, m_pDoc->m_lineEnds);
    if (m_bSent && (strPath != m_strSentPath || dwEncoding != m_dwSentEncoding)) {
        try {
            if (m_bInStep)
                AppendRecoveryPath(m_pending, strPath, dwEncoding);
            if (m_bCopying)
                AppendRecoveryPath(m_newRecords, strPath, dwEncoding);
        } catch (const std::bad_alloc&) {
            LoseStep();
            AbandonCopy();
        }
        m_strSentPath = strPath;
        m_dwSentEncoding = dwEncoding;
    }
    if (m_bInStep && !m_pending.empty()) {
        m_nRecordBytes += m_pending.size();
        Post(Job{Job::RECORDS, std::move(m_pending), {}, 0, 0});
        m_pending = std::string();
        m_nPendingChanges = 0;
    }
    // A new base when there is no file that follows the text, or when its
    // record has outgrown the text.
    if (!m_bCopying && (!m_bInStep || m_nRecordBytes > std::max<std::uint64_t>(m_pDoc->m_dwLength, REWRITE_MIN)))
        StartCopy();
    if (m_bCopying && CopySlice()) {
        m_nRecordBytes = m_newRecords.size();
        Post(Job{Job::END_BASE, std::move(m_newRecords), {}, 0, 0});
        m_newRecords = std::string();
        m_bCopying = false;
        m_bInStep = true;
    }
}

void CRecoveryJournal::Post(Job&& job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
        if (!m_writer.joinable())
            m_writer = std::thread([this] { RunWriter(); });
    }
    m_cvWork.notify_one();
}

void CRecoveryJournal::Flush() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cvIdle.wait(lock, [this] { return !m_bBusy && m_jobs.empty(); });
}

void CRecoveryJournal::Discard() {
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_jobs.clear();
        m_bCancel = true;
        m_cvIdle.wait(lock, [this] { return !m_bBusy; });
        m_bCancel = false;
        m_bWriteFailed = false;
        CloseNew();
        if (m_hFile >= 0)
            ::close(m_hFile);
        m_hFile = -1;
        if (m_bSent || m_hLock >= 0)
            RemoveRecoveryFiles(m_strFolder, m_strId);
        if (m_hLock >= 0)
            ::close(m_hLock);
        m_hLock = -1;
    }
    m_bSent = false;
    m_strSentPath.clear();
    m_dwSentEncoding = NO_ENCODING_SENT;
    m_nRecordBytes = 0;
    LoseStep();
    AbandonCopy();
}

BOOL CRecoveryJournal::Adopt(const std::string& strId) {
    // Gives up the current id's file and lock and leaves the writer idle with no job, so m_strId
    // and m_hLock can be changed. If the new lock is refused, the journal keeps its old id and
    // locks it again at the next write.
    Discard();
    std::lock_guard<std::mutex> lock(m_mutex);
    int fd = LockRecoveryId(m_strFolder, strId);
    if (fd < 0)
        return FALSE;
    m_hLock = fd;
    m_strId = strId;
    // Its file is there: a Discard removes it even before the next write.
    m_bSent = true;
    // The next tick copies the whole text under the new id, but if it finds the document
    // unmodified it discards the adopted file.
    StartTimer();
    return TRUE;
}

void CRecoveryJournal::RunWriter() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_cvWork.wait(lock, [this] { return m_bStop || !m_jobs.empty(); });
        if (m_bStop)
            break;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_bBusy = true;
        lock.unlock();
        const bool bDone = m_bCancel || Do(job);
        lock.lock();
        m_bBusy = false;
        if (!bDone && !m_bCancel)
            m_bWriteFailed = true;
        m_cvIdle.notify_all();
    }
}

bool CRecoveryJournal::StillNamed() const {
    struct stat held {}, named {};
    return ::fstat(m_hFile, &held) == 0 && ::lstat(GetFilePath().c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void CRecoveryJournal::CloseNew() {
    if (m_hNew >= 0)
        ::close(m_hNew);
    m_hNew = -1;
    if (!m_strNewName.empty())
        ::unlink(m_strNewName.c_str());
    m_strNewName.clear();
}

bool CRecoveryJournal::Put(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            const int err = put < 0 ? errno : ENOSPC;
            if (err == EFBIG) {
                // A file size limit stays for the session: the writer stops.
                m_bLimitReached = true;
            } else if (!m_bToldFailure) {
                TellFailure(ShownFileName(GetFilePath()), err);
                m_bToldFailure = true;
            }
            return false;
        }
        p += put;
        n -= std::size_t(put);
    }
    return true;
}

bool CRecoveryJournal::Do(Job& job) {
    if (m_bLimitReached)
        return true;  // the GUI thread turns the journal off
    switch (job.kind) {
    case Job::BEGIN_BASE: {
        // A new file of our own; no name in the folder is opened to write.
        CloseNew();
        m_hNew = CreatePrivateFile(m_strFolder, &m_strNewName);
        if (m_hNew < 0) {
            if (!m_bToldFailure)
                TellFailure(ShownFileName(GetFilePath()), errno);
            m_bToldFailure = true;
            return false;
        }
        m_newHeader = std::move(job);
        // The header, written last, goes in front of the path.
        const std::string head(RECOVERY_HEADER_SIZE, '\0');
        m_dwNewCrc = RecoveryCrc32(m_newHeader.strPath.data(), m_newHeader.strPath.size());
        m_nNewLength = 0;
        if (!Put(m_hNew, head.data(), head.size()) ||
            !Put(m_hNew, m_newHeader.strPath.data(), m_newHeader.strPath.size())) {
            CloseNew();
            return false;
        }
        return true;
    }
    case Job::BASE_BYTES:
        if (m_hNew < 0)
            return true;  // the base failed already; a new one comes
        if (!Put(m_hNew, job.bytes.data(), job.bytes.size())) {
            CloseNew();
            return false;
        }
        m_dwNewCrc = RecoveryCrc32(job.bytes.data(), job.bytes.size(), m_dwNewCrc);
        m_nNewLength += job.bytes.size();
        return true;
    case Job::END_BASE: {
        if (m_hNew < 0)
            return false;
        if (m_hLock < 0)
            m_hLock = LockRecoveryId(m_strFolder, m_strId);
        const std::string header = RecoveryJournalHeader(m_newHeader.strPath, m_newHeader.dwEncoding,
                                                         m_newHeader.tWritten, DWORD(m_nNewLength), m_dwNewCrc);
        if (m_hLock < 0 || ::pwrite(m_hNew, header.data(), header.size(), 0) != ssize_t(header.size()) ||
            !Put(m_hNew, job.bytes.data(), job.bytes.size())) {
            CloseNew();
            return false;
        }
        if (const int err = CommitPrivateFile(m_hNew, m_strNewName, m_strFolder, GetFilePath())) {
            m_strNewName.clear();  // removed by the commit
            CloseNew();
            if (err == EFBIG)
                m_bLimitReached = true;
            return false;
        }
        m_strNewName.clear();
        if (m_hFile >= 0)
            ::close(m_hFile);
        m_hFile = m_hNew;
        m_hNew = -1;
        m_bToldFailure = false;
        return true;
    }
    case Job::RECORDS:
        if (m_hFile < 0)
            return true;
        // Appended through the descriptor of the file we made, and only while
        // its name still names it: a name taken away or replaced (by a link,
        // say) gets a new file, renamed over whatever is there.
        if (!StillNamed() || !Put(m_hFile, job.bytes.data(), job.bytes.size()) ||
            ::fdatasync(m_hFile) != 0) {
            // Records after a torn one would never be read: a new file.
            ::close(m_hFile);
            m_hFile = -1;
            return false;
        }
        return true;
    }
    return true;
}
