// Keeps a recovery file (recovery_file.h) of the document's text while the
// text has unsaved changes, so that a crash or a kill loses at most the
// last couple of seconds of typing.
//
// The file is a journal: a base text, written once when the text becomes
// modified, then an append-only record of the changes (offset, removed
// length, inserted bytes, each with its checksum). The journal sees every
// change of the text as an observer and keeps the records made since the
// last tick; each tick of a timer (every TICK_MS) hands them to a writer
// thread, which appends them through the descriptor of the file it made
// itself and flushes them: what is written per second of typing is about
// what was typed. The file is written whole again (a new private file
// renamed over the old one, framework/files/private_file.h) only when its record
// has grown larger than the text, and when the record cannot follow the
// text: after a load, a whole-text pass or more changes in one tick than
// are worth keeping. No second copy of the text is kept: the base is taken
// from the text itself in slices between messages, and a change that
// touches the part already taken becomes a record after the base; the old
// file goes on taking records until the new one is whole.
//
// While the document is unmodified (saved, loaded, or undone back to the
// saved state) there is no recovery file. The document removes it when it
// is saved, replaced (New, Open) or closed (Discard).
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "document/text_change.h"
#include "framework/base/types.h"

class CVelloraDoc;

class CRecoveryJournal : public ITextObserver {
public:
    // The timer's period: the file is at most this much, plus one write,
    // behind the text.
    static constexpr UINT TICK_MS = 1000;
    // While the base is taken from a large text, slice by slice, a slice
    // comes this often.
    static constexpr UINT COPY_TICK_MS = 20;

    // Keeps the document's recovery file in strFolder (made and checked by
    // PrepareRecoveryFolder), under a new id.
    CRecoveryJournal(CVelloraDoc* pDoc, std::string strFolder);
    // Stops the timer and the writer; the file stays (Discard removes it).
    ~CRecoveryJournal() override;
    CRecoveryJournal(const CRecoveryJournal&) = delete;
    CRecoveryJournal& operator=(const CRecoveryJournal&) = delete;

    void OnTextChange(const TextChange& change) override;
    void OnBeginChanges() override { ++m_nDepth; }
    void OnEndChanges() override { --m_nDepth; }
    void OnBeginPass() override;
    void OnEndPass() override { m_bInPass = false; }

    // The timer's work: the text's news to the writer while the document is
    // modified; the file removed once it is not.
    void Tick();
    // Removes the recovery file now, after stopping a write in progress.
    void Discard();
    // Goes on with the recovery file of an earlier session (a recovered
    // text): takes its lock and writes under its id from now on. FALSE
    // when another editor holds it.
    BOOL Adopt(const std::string& strId);
    // Waits until the writer has nothing left to do.
    void Flush();
    // TRUE while a base is being taken from the text, slice by slice.
    bool IsCopying() const { return m_bCopying; }
    // The bytes taken a tick (tests).
    void SetCopySlice(std::size_t nBytes) { m_nCopySlice = nBytes ? nBytes : 1; }
    // TRUE once a write met the file size limit and the journal stopped.
    bool IsOff() const { return m_bOff; }

    const std::string& GetFolder() const { return m_strFolder; }
    const std::string& GetId() const { return m_strId; }
    std::string GetFilePath() const;

private:
    // One piece of work for the writer, done in order.
    struct Job {
        enum Kind {
            BEGIN_BASE,  // a new file: its path, encoding and time
            BASE_BYTES,  // bytes of the new file's base
            END_BASE,    // the new file's records so far; it replaces the old one
            RECORDS,     // records for the file in place
        } kind;
        std::string bytes;
        std::string strPath;
        DWORD dwEncoding = 0;  // the encoding field (recovery_file.h)
        std::int64_t tWritten = 0;
    };

    void StartTimer();
    void StopTimer();
    // The file in place no longer follows the text: no records go to it
    // until a new base replaces it.
    void LoseStep();
    // The name the file keeps: the path, or an untitled text's own title.
    std::string RecoveryName() const;
    void StartCopy();
    // Takes the next slice of the text for the new base; TRUE once it is whole.
    bool CopySlice();
    void AbandonCopy();
    // Keeps the new base's records in step with a change of the text.
    void ChangeCopy(const TextChange& change);
    void Post(Job&& job);
    void RunWriter();
    // Writer thread: FALSE when a write failed.
    bool Do(Job& job);
    bool Put(int fd, const char* p, std::size_t n);
    void CloseNew();
    // Writer thread: the file's name still names the file in place.
    bool StillNamed() const;

    CVelloraDoc* m_pDoc;
    std::string m_strFolder;
    std::string m_strId;
    UINT m_nTimer = 0;

    // GUI thread.
    bool m_bInStep = false;  // the file in place plus m_pending is the text
    std::string m_pending;   // records since the last tick
    std::size_t m_nPendingChanges = 0;
    int m_nDepth = 0;
    bool m_bInPass = false;
    bool m_bSent = false;  // something went to the writer since the last Discard
    std::string m_strSentPath;
    // The encoding field sent last (the encoding and the line ends).
    static constexpr DWORD NO_ENCODING_SENT = 0xFFFFFFFF;
    DWORD m_dwSentEncoding = NO_ENCODING_SENT;
    std::uint64_t m_nRecordBytes = 0;  // records written after it
    // A new base under way: m_dwCopied bytes of the text (as it is now) are
    // the base so far with m_newRecords applied.
    bool m_bCopying = false;
    DWORD m_dwCopied = 0;
    std::uint64_t m_nNewBase = 0;
    std::string m_newRecords;
    std::size_t m_nCopySlice;
    UINT m_nCopyTimer = 0;
    bool m_bOff = false;

    // Shared under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_cvWork;
    std::condition_variable m_cvIdle;
    std::deque<Job> m_jobs;
    bool m_bBusy = false;
    bool m_bStop = false;
    bool m_bWriteFailed = false;
    std::atomic<bool> m_bCancel{false};
    std::thread m_writer;

    // The writer's, or the GUI thread's while the writer is idle.
    int m_hFile = -1;  // the file in place, as the writer made it
    int m_hNew = -1;   // the file under way
    std::string m_strNewName;
    DWORD m_dwNewCrc = 0;
    std::uint64_t m_nNewLength = 0;
    Job m_newHeader{Job::BEGIN_BASE, {}, {}, 0, 0};
    bool m_bSkipToBase = false;  // a write failed: nothing until the next base
    int m_hLock = -1;
    bool m_bToldFailure = false;
    std::atomic<bool> m_bLimitReached{false};
};
