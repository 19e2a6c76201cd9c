// The document's undo history: every change of the text, seen through the
// edit operations' observer interface, kept as steps that Undo and Redo
// apply backwards and forwards.
//
// Steps are kept in the text's saved form: offsets and bytes count no soft
// break (CR), since the wrap layout puts those in and takes them out on its
// own (a resize, a font change, Wrap Text) and they are never saved. Undoing
// an edit therefore restores the saved form, and the layout re-wraps what
// the edit touches. To turn the text's offsets into saved offsets the
// history keeps one reference point (an offset and its saved offset) and
// counts the CR bytes between it and the offset asked for; edits next to
// the last one, as typing is, need no count.
//
// A step is one command: what happens between the outermost BeginChanges
// and EndChanges (a paste, a cut, an input method's commit, UUENCODE, a
// CR/LF tool), or a run of typing or of Backspace or Delete, which grows
// while the next keystroke edits where the last one ended, within about a
// second, with the caret not moved in between, and until a line break.
// Typing over a selection begins a run: the replacement and the typing that
// follows it are one step. A step never ends inside a character: a typed
// first half of a double-byte character waits for its second half.
//
// A step also keeps what it changed beyond the bytes: the document's path
// and title, its encoding and line ends (Convert To), and the view's Wrap
// Text mode; Undo and Redo set those back when nothing else has changed
// them since.
//
// The history holds at most its limit of removed and inserted bytes (with a
// small charge for each change), dropping the oldest steps. A step larger
// than the limit keeps its bytes in a file of the state folder (undo_spill.h)
// until it goes; where there is no such folder it is not kept, and the steps
// before it go too, so that an undo never gives a wrong text. CanKeep tells
// a command beforehand, so that the user can be asked.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/line_ends.h"
#include "document/text_change.h"
#include "document/undo_spill.h"
#include "framework/base/types.h"

class CVelloraDoc;

// Where Undo or Redo leaves the caret and the selection, as offsets of the
// saved form.
struct UndoPlacement {
    DWORD dwCaret = 0;
    DWORD dwAnchor = 0;
    bool bSelection = false;
    // The view's Wrap Text mode to set again (a CR/LF tool changed it);
    // -1: leave it.
    SHORT nWrap = -1;
};

class CUndoHistory : public ITextObserver {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // The view's selection when a step begins: anchor and whether it is
    // active; without a source a step begins with no selection.
    using SelectionSource = std::function<void(DWORD& dwAnchor, bool& bSelection)>;
    // The view's Wrap Text mode (0 or 1).
    using WrapSource = std::function<SHORT()>;

    explicit CUndoHistory(CVelloraDoc* pDoc);

    void OnTextChange(const TextChange& change) override;
    void OnBeginChanges() override;
    void OnEndChanges() override;
    // A whole-text pass (the CR/LF tools, Replace All): its changes come
    // while the text is in motion, or all at its end; the history keeps them
    // as the list they are and finds their saved offsets once the text is
    // at rest, in one walk.
    void OnBeginPass() override;
    void OnEndPass() override;

    bool CanUndo() const { return m_nDone > 0; }
    bool CanRedo() const { return m_nDone < m_steps.size(); }
    // Applies the last step backwards (the next one forwards) through the
    // document's edit operations; FALSE when there is none or memory for it
    // could not be had, with the text unchanged.
    bool Undo(UndoPlacement& placement);
    bool Redo(UndoPlacement& placement);

    // File New and File Open begin a new history; while suspended, changes
    // are not recorded (a load replacing the text).
    void Clear();
    void Suspend(bool bSuspend) { m_bSuspended = bSuspend; }
    // The text was saved (or loaded): this point of the history is the saved
    // state.
    void MarkSaved();
    bool IsAtSavedState() const { return m_nSaved == long(m_nDone); }
    // The text as it stands is not the saved one (a recovered text): no
    // undo or redo reaches the saved state.
    void MarkUnsaved() { m_nSaved = -1; }
    // The next keystroke begins a new step.
    void EndRun() {
        m_bRunOpen = false;
        m_bAwaitSecondHalf = false;
    }
    // The step being recorded is a keystroke (typed bytes, Backspace or
    // Delete): only keystrokes make runs, and typed text that replaces a
    // selection begins one.
    void MarkKeystroke() { m_current.bTyped = true; }

    void SetLimit(std::size_t nBytes);
    // The folder for steps larger than the limit ("" for none).
    void SetSpillFolder(std::string strFolder) { m_strSpillFolder = std::move(strFolder); }
    // Whether a step of about qwBytes removed and inserted bytes in nChanges
    // changes would be kept: within the limit, or with a folder to keep its
    // bytes in (its list of changes stays in memory either way).
    bool CanKeep(std::uint64_t qwBytes, std::uint64_t nChanges = 1) const;
    std::size_t GetLimit() const { return m_nLimit; }
    std::size_t GetSize() const { return m_nSize; }
    std::size_t GetStepCount() const { return m_steps.size(); }
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    void SetSelectionSource(SelectionSource source) { m_selection = std::move(source); }
    void SetWrapSource(WrapSource source) { m_wrap = std::move(source); }

    // Saved-form offsets and text offsets of the document's text as it is,
    // and the line breaks in front of a text offset.
    DWORD SavedOffset(DWORD dwOffset);
    DWORD TextOffset(DWORD dwSaved);
    DWORD LinesBefore(DWORD dwOffset);

private:
    struct Change {
        DWORD dwOffset;    // saved form, in the text as the earlier changes left it
        DWORD dwRemoved;   // bytes removed, then inserted, kept in the step's data
        DWORD dwInserted;
        std::size_t nData;  // where the removed bytes begin; the inserted follow
    };
    enum class RunKind { None, Typing, Backspace, Delete };
    // The document's path and title, which a step may change with the text
    // (UUDECODE Document lets the path go and names the decoded file).
    struct Names {
        std::string strPath, strTitle;
        bool operator==(const Names&) const = default;
    };
    struct NamesChange {
        Names before, after;
    };
    struct Step {
        std::vector<Change> changes;
        std::string data;
        UndoPlacement before;
        UndoPlacement after;
        bool bTyped = false;
        // What the step changed beyond the bytes: the names (only when they
        // changed) and the Wrap Text mode (-1: not known).
        std::unique_ptr<NamesChange> pNames;
        // The data, when it is kept in a file instead.
        std::unique_ptr<CUndoSpillFile> pSpill;
        SHORT nWrapBefore = -1, nWrapAfter = -1;
        SHORT nEncodingBefore = 0, nEncodingAfter = 0;
        LineEnds lineEndsBefore = LineEnds::CrLf, lineEndsAfter = LineEnds::CrLf;
        bool ChangesEncoding() const {
            return nEncodingBefore != nEncodingAfter || lineEndsBefore != lineEndsAfter;
        }
        std::size_t Cost() const { return data.size() + changes.size() * sizeof(Change); }
        // Each change lies behind the ones before it: the step can be
        // applied in one walk over the text.
        bool Ascending() const;
    };

    void BeginStep();
    void AddChange(DWORD dwSaved, const BYTE* pRemoved, DWORD dwRemoved, const BYTE* pInserted,
                   DWORD dwInserted);
    void EndStep();
    bool ExtendsRun(const Step& step, RunKind& kind) const;
    bool EndsInFirstHalf(const char* pBytes, DWORD dwCount) const;
    void Push(Step&& step);
    void Trim();
    bool Apply(const Step& step, bool bForward);
    Names CurrentNames() const;
    SHORT CurrentWrap() const { return m_wrap ? m_wrap() : SHORT(-1); }
    // After a step was applied: the names and the mode it changed go back
    // to the other end, unless something else changed them since.
    void RestoreBeyondBytes(const Step& step, bool bForward, UndoPlacement& placement);
    bool ApplyByEdits(const Step& step, const std::string& data, bool bForward);
    bool ApplyBySpans(const Step& step, const std::string& data, bool bForward);
    void NotePassChange(const TextChange& c);
    void ForgetEverything();
    void MoveReference(DWORD dwOffset, long nDelta);

    CVelloraDoc* m_pDoc;
    std::vector<Step> m_steps;
    std::size_t m_nDone = 0;  // steps applied; the rest can be redone
    long m_nSaved = 0;        // m_nDone at the saved state; -1: no longer reachable
    std::size_t m_nSize = 0;
    std::size_t m_nLimit = std::size_t(64) << 20;
    std::string m_strSpillFolder;

    // The step being recorded.
    Step m_current;
    int m_nDepth = 0;
    bool m_bRecording = false;
    bool m_bSuspended = false;
    bool m_bApplying = false;
    bool m_bInPass = false;
    // The changes of the pass under way, in the text's offsets and lengths
    // (their saved bytes are in the step's data already).
    struct PassChange {
        DWORD dwRaw, dwRawRemoved, dwRawInserted;
        DWORD dwSavedRemoved, dwSavedInserted;
        std::size_t nData;
    };
    std::vector<PassChange> m_pass;

    // The open run of typing or erasing: the last step, still growing.
    bool m_bRunOpen = false;
    // The run's last byte is the first half of a double-byte character: the
    // next keystroke there joins the run whatever the pause.
    bool m_bAwaitSecondHalf = false;
    RunKind m_runKind = RunKind::None;
    std::chrono::steady_clock::time_point m_lastEdit{};
    Clock m_clock;
    SelectionSource m_selection;
    WrapSource m_wrap;
    Names m_namesBefore;  // of the step being recorded

    // The reference point: the text offset m_dwRefText has m_dwRefSaved
    // saved-form bytes in front of it.
    DWORD m_dwRefText = 0;
    DWORD m_dwRefSaved = 0;
};
