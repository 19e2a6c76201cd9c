// Keeps a recovery file (recovery_file.h) of the document's text while the
// text has unsaved changes, so that a crash or a kill loses at most the
// last couple of seconds of typing.
//
// The GUI thread never writes the file and copies the whole text only when
// it has to. A writer thread keeps its own copy of the text (the mirror)
// and writes it, without its soft breaks, as a new private file renamed
// over the old one (framework/private_file.h), so the file on disk is
// always one whole text and no link put in its place is ever followed. The journal sees every change of the
// text as an observer and keeps the changes made since the last tick; each
// tick of a timer (every TICK_MS) hands them to the writer, which applies
// them to the mirror and writes the file. The whole text is copied for the
// writer only when the mirror cannot be kept in step by changes: when the
// text becomes modified, after a load, after a whole-text pass (which
// walked the whole text already) and when the changes since the last tick
// are too many to keep. A large text is copied in slices between messages,
// the part copied kept in step with the edits that come meanwhile.
//
// While the document is unmodified (saved, loaded, or undone back to the
// saved state) there is no recovery file. The document removes it when it
// is saved, replaced (New, Open) or closed (Discard).
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "document/text_change.h"
#include "framework/types.h"

class CVelloraDoc;

class CRecoveryJournal : public ITextObserver {
public:
    // The timer's period: the file is at most this much, plus one write,
    // behind the text.
    static constexpr UINT TICK_MS = 1000;
    // While a large text is copied for the writer, slice by slice, a slice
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
    // TRUE once a write met the file size limit and the journal stopped.
    bool IsOff() const { return m_bOff; }
    // TRUE while the text is being copied for the writer, slice by slice.
    bool IsCopying() const { return m_bCopying; }
    // The bytes copied a tick (tests).
    void SetCopySlice(std::size_t nBytes) { m_nCopySlice = nBytes ? nBytes : 1; }

    const std::string& GetFolder() const { return m_strFolder; }
    const std::string& GetId() const { return m_strId; }
    std::string GetFilePath() const;

private:
    struct Change {
        DWORD dwOffset;
        DWORD dwRemoved;
        std::string inserted;
    };
    // One hand-over to the writer.
    struct Job {
        bool bBase = false;  // base replaces the mirror; else the changes apply to it
        std::string base;
        std::vector<Change> changes;
        std::string strPath;
        SHORT nEncoding = 0;
        std::int64_t tWritten = 0;
    };

    // The timer runs from the first change of the text until a tick finds
    // the document unmodified.
    void StartTimer();
    void StopTimer();
    void StopTracking();
    // Copies the next slice of the text; TRUE once m_copy holds all of it.
    bool CopySlice();
    // Keeps the part copied so far in step with a change of the text.
    void ChangeCopy(const TextChange& change);
    void AbandonCopy();
    void Post(Job&& job);
    void RunWriter();
    // Writer thread: FALSE when the mirror could not be kept.
    bool ApplyToMirror(Job& job);
    // Writer thread: FALSE when the file could not be written.
    bool WriteMirror(const Job& job);

    CVelloraDoc* m_pDoc;
    std::string m_strFolder;
    std::string m_strId;
    UINT m_nTimer = 0;

    // GUI thread. While tracking, the mirror plus the pending changes is
    // the text.
    bool m_bTracking = false;
    std::vector<Change> m_pending;
    std::size_t m_nPendingBytes = 0;
    int m_nDepth = 0;
    bool m_bInPass = false;
    bool m_bSent = false;  // something went to the writer since the last Discard
    std::string m_strSentPath;
    SHORT m_nSentEncoding = -1;
    // The copy of the text under way: its first m_dwCopied bytes.
    bool m_bCopying = false;
    std::string m_copy;
    DWORD m_dwCopied = 0;
    std::size_t m_nCopySlice;
    UINT m_nCopyTimer = 0;

    // Shared under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_cvWork;
    std::condition_variable m_cvIdle;
    std::optional<Job> m_job;
    bool m_bBusy = false;
    bool m_bStop = false;
    bool m_bMirrorLost = false;
    bool m_bWriteFailed = false;
    std::atomic<bool> m_bCancel{false};
    std::thread m_writer;

    // The writer's, or the GUI thread's while the writer is idle.
    std::string m_mirror;
    int m_hLock = -1;
    bool m_bToldFailure = false;
    // Set by the writer when a write met the file size limit (EFBIG); the
    // next tick turns the journal off for the session.
    std::atomic<bool> m_bLimitReached{false};
    bool m_bOff = false;
};
