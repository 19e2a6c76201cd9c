#include "document/undo_history.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "document/vellora_doc.h"
#include "framework/base/memory.h"
#include "framework/text/dbcs.h"
#include "framework/text/utf8_chars.h"

namespace {

constexpr BYTE CR = '\r';
constexpr BYTE LF = '\n';
// A keystroke after a pause this long begins a new step.
constexpr auto RUN_PAUSE = std::chrono::milliseconds(1000);
// Steps of more changes than this are applied in one walk over the text
// rather than one edit at a time.
constexpr std::size_t EDITS_AT_MOST = 16;

DWORD SavedLength(const BYTE* p, DWORD n) {
    DWORD k = 0;
    for (DWORD i = 0; i < n; ++i)
        k += p[i] != CR;
    return k;
}

// Jumps from hit to hit with memchr, so long stretches without a soft break cost little. An empty
// range gives 0.
DWORD CountCr(const BYTE* p, DWORD from, DWORD to) {
    DWORD k = 0;
    for (const BYTE* q = p + from; q < p + to;) {
        const void* hit = std::memchr(q, CR, std::size_t(p + to - q));
        if (!hit)
            break;
        ++k;
        q = static_cast<const BYTE*>(hit) + 1;
    }
    return k;
}

void AppendSaved(std::string& out, const BYTE* p, DWORD n) {
    for (DWORD i = 0; i < n; ++i)
        if (p[i] != CR)
            out += char(p[i]);
}

// The document's text held for reading while in scope.
class CTextView {
public:
    // Takes the handle and length as they are now, so a view must not outlive an edit. With no
    // text, or when the lock fails, the size is 0 and loops bounded by size() never touch the null
    // pointer.
    explicit CTextView(CVelloraDoc* pDoc) : m_hText(pDoc->m_hText), m_dwLength(pDoc->m_dwLength) {
        m_p = m_hText ? GlobalLock(m_hText) : nullptr;
        if (!m_p)
            m_dwLength = 0;
    }
    ~CTextView() {
        if (m_p)
            GlobalUnlock(m_hText);
    }
    CTextView(const CTextView&) = delete;
    CTextView& operator=(const CTextView&) = delete;
    const BYTE* get() const { return m_p; }
    DWORD size() const { return m_dwLength; }

private:
    HGLOBAL m_hText;
    const BYTE* m_p;
    DWORD m_dwLength;
};

}  // namespace

// A steady clock does not jump when the system time is set, so such a change can neither split nor
// join a run of keystrokes.
CUndoHistory::CUndoHistory(CVelloraDoc* pDoc)
    : m_pDoc(pDoc), m_clock([] { return std::chrono::steady_clock::now(); }) {}

// True when each change starts at or behind the end of what the one before it inserted.
// ApplyByRebuild depends on this, since it reads the text once from front to back.
bool CUndoHistory::Step::Ascending() const {
    for (std::size_t k = 1; k < changes.size(); ++k)
        if (changes[k].dwOffset < changes[k - 1].dwOffset + changes[k - 1].dwInserted)
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Saved-form offsets

DWORD CUndoHistory::SavedOffset(DWORD dwOffset) {
    CTextView text(m_pDoc);
    // A reference behind the end of the text can no longer be right. The pair 0, 0 holds for any
    // text.
    if (m_dwRefText > text.size())
        m_dwRefText = m_dwRefSaved = 0;
    dwOffset = std::min(dwOffset, text.size());
    // Nothing stands in front of the start. The reference stays where it is:
    // a step's anchor is the start whenever nothing was selected since the
    // load, and moving there and back would walk the text twice a keystroke.
    if (dwOffset == 0)
        return 0;
    DWORD dwSaved;
    // Only the stretch between the reference and the offset is searched. With the text "ab\rcd"
    // and the reference at 0, offset 4 gives 0 + 4 - 1 = 3, the place of "d" in "abcd".
    if (dwOffset >= m_dwRefText)
        dwSaved = m_dwRefSaved + (dwOffset - m_dwRefText) - CountCr(text.get(), m_dwRefText, dwOffset);
    else
        dwSaved = m_dwRefSaved - (m_dwRefText - dwOffset) + CountCr(text.get(), dwOffset, m_dwRefText);
    // The reference moves along, so the next question about a nearby place costs only the distance
    // to it.
    m_dwRefText = dwOffset;
    m_dwRefSaved = dwSaved;
    return dwSaved;
}

// The offset of the saved form's dwSaved-th byte in the text, past any soft
// breaks in front of it (the text's length for the end).
DWORD CUndoHistory::TextOffset(DWORD dwSaved) {
    CTextView text(m_pDoc);
    const BYTE* p = text.get();
    if (m_dwRefText > text.size())
        m_dwRefText = m_dwRefSaved = 0;
    DWORD i = m_dwRefText, s = m_dwRefSaved;
    // First back until no more than dwSaved saved bytes lie in front, then forward to the exact
    // place and over the soft breaks there. In "ab\rcd", saved offset 2 gives text offset 3, the
    // "c" behind the break.
    while (s > dwSaved && i > 0) {
        --i;
        if (p[i] != CR)
            --s;
    }
    while (i < text.size() && (s < dwSaved || p[i] == CR)) {
        if (p[i] != CR)
            ++s;
        ++i;
    }
    m_dwRefText = i;
    m_dwRefSaved = s;
    return i;
}

// A soft break has no place in the saved form, so only the text half of the reference moves. A
// break put in exactly at the reference pushes it on; one taken out there leaves it. In "ab\rcd",
// with the reference at text 4 and saved 3, removing the break at 2 gives 3 and 3.
void CUndoHistory::MoveReference(DWORD dwOffset, long nDelta) {
    if (nDelta > 0 ? dwOffset <= m_dwRefText : dwOffset < m_dwRefText)
        m_dwRefText = DWORD(long(m_dwRefText) + nDelta);
}

// Counts line ends only between the caret, whose line the document knows, and dwOffset, not from
// the start of the text. Soft breaks count as line ends too. One of the two loops does the work,
// depending on which side the offset lies.
DWORD CUndoHistory::LinesBefore(DWORD dwOffset) {
    CTextView text(m_pDoc);
    const BYTE* p = text.get();
    DWORD caret = std::min(m_pDoc->m_dwCaret, text.size());
    DWORD lines = m_pDoc->m_dwCaretLine;
    for (DWORD i = caret; i < dwOffset && i < text.size(); ++i)
        lines += p[i] == CR || p[i] == LF;
    for (DWORD i = dwOffset; i < caret; ++i)
        lines -= p[i] == CR || p[i] == LF;
    return lines;
}

// ---------------------------------------------------------------------------
// Recording

void CUndoHistory::OnBeginChanges() {
    // The depth is counted even when nothing is recorded, so that begin and end stay paired. Only
    // the outermost group opens a step.
    if (m_nDepth++ == 0 && !m_bApplying && !m_bSuspended && !m_bInPass)
        BeginStep();
}

void CUndoHistory::OnEndChanges() {
    // A pass's own group ends inside it: the step ends with the pass.
    if (m_nDepth > 0 && --m_nDepth == 0 && m_bRecording && !m_bInPass)
        EndStep();
}

void CUndoHistory::OnTextChange(const TextChange& c) {
    if (c.kind == TextChangeKind::Layout) {
        if (!m_bInPass)
            MoveReference(c.dwOffset, c.dwInserted ? 1 : -1);
        return;
    }
    if (m_bInPass && m_bRecording && !m_bApplying && !m_bSuspended && c.kind == TextChangeKind::Edit) {
        NotePassChange(c);
        return;
    }
    if (m_bApplying || m_bSuspended || m_bInPass) {
        if (c.kind == TextChangeKind::Reset)
            m_dwRefText = m_dwRefSaved = 0;
        return;
    }
    if (c.kind == TextChangeKind::Reset) {
        m_dwRefText = m_dwRefSaved = 0;
        if (!c.pRemoved) {
            Clear();  // a load or File New: the old text is gone
            return;
        }
        const bool bOwn = !m_bRecording;
        if (bOwn)
            BeginStep();
        AddChange(0, c.pRemoved, c.dwRemoved, c.pInserted, c.dwInserted);
        if (bOwn)
            EndStep();
        return;
    }

    // Bring the reference point into the text as it is now.
    if (m_dwRefText > c.dwOffset) {
        if (m_dwRefText >= c.dwOffset + c.dwRemoved) {
            m_dwRefText = m_dwRefText - c.dwRemoved + c.dwInserted;
            m_dwRefSaved = m_dwRefSaved - SavedLength(c.pRemoved, c.dwRemoved) +
                           SavedLength(c.pInserted, c.dwInserted);
        } else {
            m_dwRefSaved -= SavedLength(c.pRemoved, m_dwRefText - c.dwOffset);
            m_dwRefText = c.dwOffset;
        }
    }
    const DWORD dwSaved = SavedOffset(c.dwOffset);
    m_dwRefText = c.dwOffset + c.dwInserted;
    m_dwRefSaved = dwSaved + SavedLength(c.pInserted, c.dwInserted);

    const bool bOwn = !m_bRecording;
    if (bOwn)
        BeginStep();
    AddChange(dwSaved, c.pRemoved, c.dwRemoved, c.pInserted, c.dwInserted);
    if (bOwn)
        EndStep();
}

void CUndoHistory::BeginStep() {
    m_current = Step{};
    m_current.before.dwCaret = SavedOffset(m_pDoc->m_dwCaret);
    DWORD dwAnchor = m_pDoc->m_dwCaret;
    bool bSelection = false;
    if (m_selection)
        m_selection(dwAnchor, bSelection);
    // The anchor only counts while a selection is active; a stale one far
    // from the caret would cost a walk of the text at every keystroke.
    m_current.before.dwAnchor = bSelection ? SavedOffset(dwAnchor) : m_current.before.dwCaret;
    if (bSelection)
        SavedOffset(m_pDoc->m_dwCaret);  // the reference point back at the caret
    m_current.before.bSelection = bSelection && m_current.before.dwAnchor != m_current.before.dwCaret;
    m_current.nWrapBefore = CurrentWrap();
    m_current.nEncodingBefore = m_pDoc->m_nEncoding;
    m_current.lineEndsBefore = m_pDoc->m_lineEnds;
    m_namesBefore = CurrentNames();
    m_bRecording = true;
}

CUndoHistory::Names CUndoHistory::CurrentNames() const {
    return Names{m_pDoc->GetPathName(), m_pDoc->GetTitle()};
}

void CUndoHistory::AddChange(DWORD dwSaved, const BYTE* pRemoved, DWORD dwRemoved,
                             const BYTE* pInserted, DWORD dwInserted) {
    // The bytes of a change lie together in the step's data from nData on, removed ones first,
    // inserted ones behind them. Replacing "ab" by "xyz" stores "abxyz" with lengths 2 and 3.
    // EndStep and both ways of applying a step rely on this order.
    Change change{dwSaved, 0, 0, m_current.data.size()};
    AppendSaved(m_current.data, pRemoved, dwRemoved);
    change.dwRemoved = DWORD(m_current.data.size() - change.nData);
    AppendSaved(m_current.data, pInserted, dwInserted);
    change.dwInserted = DWORD(m_current.data.size() - change.nData - change.dwRemoved);
    if (change.dwRemoved == 0 && change.dwInserted == 0)
        return;  // only soft breaks
    m_current.changes.push_back(change);
}

bool CUndoHistory::ExtendsRun(const Step& step, RunKind& kind) const {
    kind = RunKind::None;
    // Only keystrokes make runs: a paste, a cut or a Replace All of one
    // character is a command of its own.
    if (!step.bTyped || step.pNames || step.nWrapBefore != step.nWrapAfter || step.ChangesEncoding())
        return false;
    if (step.changes.size() != 1 || step.before.bSelection) {
        // Typed text in place of a selection: its last change, an insertion,
        // is where the run goes on.
        if (step.bTyped && step.before.bSelection && step.changes.back().dwRemoved == 0)
            kind = RunKind::Typing;
        return false;
    }
    const Change& c = step.changes[0];
    if (c.dwRemoved == 0)
        kind = RunKind::Typing;
    else if (c.dwInserted == 0 && step.before.dwCaret == c.dwOffset + c.dwRemoved)
        kind = RunKind::Backspace;
    else if (c.dwInserted == 0 && step.before.dwCaret == c.dwOffset)
        kind = RunKind::Delete;
    if (kind == RunKind::None || !m_bRunOpen || kind != m_runKind || m_nDone != m_steps.size() ||
        m_steps.empty())
        return false;
    // The second half of a character always joins its first. Under UTF-8
    // the byte that comes may not continue the sequence: it is then a
    // character of its own.
    bool bSecondHalf = m_bAwaitSecondHalf && kind == RunKind::Typing;
    if (bSecondHalf && m_pDoc->m_nEncoding == ENC_UTF8) {
        const Step& prev = m_steps.back();
        const Change& pl = prev.changes.back();
        bSecondHalf = !prev.pSpill && c.dwInserted > 0 &&
                      ContinuesUtf8Sequence(reinterpret_cast<const BYTE*>(prev.data.data() + pl.nData + pl.dwRemoved),
                                            pl.dwInserted, BYTE(step.data[c.nData + c.dwRemoved]));
    }
    if (!bSecondHalf && m_nSaved == long(m_nDone))
        return false;
    const Step& last = m_steps.back();
    if (last.pSpill)
        return false;
    if (last.after.dwCaret != step.before.dwCaret ||
        (!bSecondHalf && m_clock() - m_lastEdit >= RUN_PAUSE))
        return false;
    const Change& l = last.changes.back();
    switch (kind) {
    case RunKind::Typing: return c.dwOffset == l.dwOffset + l.dwInserted;
    case RunKind::Backspace: return c.dwOffset + c.dwRemoved == l.dwOffset;
    case RunKind::Delete: return c.dwOffset == l.dwOffset;
    default: return false;
    }
}

void CUndoHistory::EndStep() {
    m_bRecording = false;
    if (m_current.changes.empty())
        return;
    m_current.after.dwCaret = SavedOffset(m_pDoc->m_dwCaret);
    m_current.after.dwAnchor = m_current.after.dwCaret;
    m_current.nWrapAfter = CurrentWrap();
    m_current.nEncodingAfter = m_pDoc->m_nEncoding;
    m_current.lineEndsAfter = m_pDoc->m_lineEnds;
    if (Names now = CurrentNames(); !(now == m_namesBefore))
        m_current.pNames = std::make_unique<NamesChange>(NamesChange{m_namesBefore, std::move(now)});
    RunKind kind;
    if (ExtendsRun(m_current, kind)) {
        Step& last = m_steps.back();
        Change& l = last.changes.back();
        const Change& c = m_current.changes[0];
        const std::string bytes = m_current.data.substr(c.nData, c.dwRemoved + c.dwInserted);
        if (kind == RunKind::Typing) {
            last.data += bytes;
            l.dwInserted += c.dwInserted;
        } else if (kind == RunKind::Backspace) {
            last.data.insert(l.nData, bytes);
            l.dwOffset = c.dwOffset;
            l.dwRemoved += c.dwRemoved;
        } else {
            last.data.insert(l.nData + l.dwRemoved, bytes);
            l.dwRemoved += c.dwRemoved;
        }
        last.after = m_current.after;
        m_nSize += bytes.size();
        Trim();
    } else {
        Push(std::move(m_current));
    }
    // A step kept in a file takes no more bytes.
    if (!m_steps.empty() && m_steps.back().pSpill)
        kind = RunKind::None;
    m_runKind = kind;
    m_bRunOpen = kind != RunKind::None;
    m_bAwaitSecondHalf = false;
    if (kind == RunKind::Typing && !m_steps.empty()) {
        const Step& last = m_steps.back();
        const Change& l = last.changes.back();
        // A line break ends a run of typing.
        if (last.data.find(char(LF), l.nData) != std::string::npos)
            m_bRunOpen = false;
        else
            m_bAwaitSecondHalf = EndsInFirstHalf(last.data.data() + l.nData + l.dwRemoved, l.dwInserted);
    }
    m_lastEdit = m_clock();
    m_current = Step{};
}

// The typed bytes of a run, from its first character on, end with the first
// half of a double-byte character whose second half has not come yet.
bool CUndoHistory::EndsInFirstHalf(const char* pBytes, DWORD dwCount) const {
    const int nEncoding = m_pDoc->m_nEncoding;
    const BYTE* p = reinterpret_cast<const BYTE*>(pBytes);
    if (nEncoding == ENC_UTF8)
        return Utf8SequenceOpenAt(p, dwCount);
    DWORD i = 0;
    while (i + 1 < dwCount)
        i += DWORD(DbcsUnitLength(nEncoding, p, i, dwCount));
    return i + 1 == dwCount && IsFirstHalf(nEncoding, p[i]);
}

void CUndoHistory::Push(Step&& step) {
    // A new step ends what could be redone.
    while (m_steps.size() > m_nDone) {
        m_nSize -= m_steps.back().Cost();
        m_steps.pop_back();
    }
    if (m_nSaved > long(m_nDone))
        m_nSaved = -1;
    if (step.Cost() > m_nLimit && !step.data.empty()) {
        // Too large for memory: its bytes go to a file, when there is a
        // folder for it.
        if ((step.pSpill = CUndoSpillFile::Write(m_strSpillFolder, step.data)))
            std::string().swap(step.data);
    }
    if (step.Cost() > m_nLimit) {
        // Too large to keep: the steps before it could no longer be undone
        // onto the right text either.
        m_steps.clear();
        m_nDone = 0;
        m_nSize = 0;
        m_nSaved = -1;
        return;
    }
    m_nSize += step.Cost();
    m_steps.push_back(std::move(step));
    ++m_nDone;
    Trim();
}

void CUndoHistory::Trim() {
    while (m_nSize > m_nLimit && !m_steps.empty()) {
        m_nSize -= m_steps.front().Cost();
        m_steps.erase(m_steps.begin());
        if (m_nDone > 0)
            --m_nDone;
        // The count of steps at the save shrinks with the list: 3 becomes 2. At 0 the saved state
        // lay in front of the dropped step, so it is lost and becomes -1.
        m_nSaved = m_nSaved > 0 ? m_nSaved - 1 : -1;
    }
}

void CUndoHistory::Clear() {
    m_steps.clear();
    m_nDone = 0;
    m_nSize = 0;
    m_nSaved = 0;
    EndRun();
    m_bRecording = false;
    m_current = Step{};
    m_dwRefText = m_dwRefSaved = 0;
}

void CUndoHistory::MarkSaved() {
    m_nSaved = long(m_nDone);
    EndRun();
}

bool CUndoHistory::CanKeep(std::uint64_t qwBytes, std::uint64_t nChanges) const {
    const std::uint64_t qwList = nChanges * sizeof(Change);
    if (qwList + qwBytes <= m_nLimit)
        return true;
    return qwList <= m_nLimit && CUndoSpillFile::FolderIsUsable(m_strSpillFolder);
}

void CUndoHistory::SetLimit(std::size_t nBytes) {
    m_nLimit = nBytes;
    Trim();
}

// ---------------------------------------------------------------------------
// Whole-text passes

void CUndoHistory::OnBeginPass() {
    if (m_bApplying || m_bSuspended) {
        m_bInPass = true;
        return;
    }
    if (!m_bRecording)
        BeginStep();
    m_pass.clear();
    m_bInPass = true;
}

// A change reported inside a pass: its bytes kept in the saved form, its
// place in the text's offsets until the pass ends and the text is at rest.
void CUndoHistory::NotePassChange(const TextChange& c) {
    PassChange pc{c.dwOffset, c.dwRemoved, c.dwInserted, 0, 0, m_current.data.size()};
    AppendSaved(m_current.data, c.pRemoved, c.dwRemoved);
    pc.dwSavedRemoved = DWORD(m_current.data.size() - pc.nData);
    AppendSaved(m_current.data, c.pInserted, c.dwInserted);
    pc.dwSavedInserted = DWORD(m_current.data.size() - pc.nData - pc.dwSavedRemoved);
    m_pass.push_back(pc);
}

void CUndoHistory::OnEndPass() {
    if (!m_bInPass)
        return;
    m_bInPass = false;
    m_dwRefText = m_dwRefSaved = 0;
    if (m_bApplying || m_bSuspended || !m_bRecording)
        return;
    std::vector<PassChange> pass = std::move(m_pass);
    m_pass = {};
    // A pass reports its changes front to back, each at its place in the
    // text the ones before it left (Replace All, Delete CR/LF), or back to
    // front, each at its place in the text as it was (Insert CR/LF). Both
    // become the first kind, then saved offsets in one walk of the text.
    bool bForward = true, bBackward = true;
    for (std::size_t k = 1; k < pass.size(); ++k) {
        const PassChange& a = pass[k - 1];
        const PassChange& b = pass[k];
        bForward = bForward && std::uint64_t(b.dwRaw) >= std::uint64_t(a.dwRaw) + a.dwRawInserted;
        bBackward = bBackward && std::uint64_t(b.dwRaw) + b.dwRawRemoved <= a.dwRaw;
    }
    if (!bForward && !bBackward) {
        // Changes out of any order cannot be undone onto the right text;
        // nor can the steps before them.
        ForgetEverything();
        return;
    }
    if (!bForward) {
        std::reverse(pass.begin(), pass.end());
        std::int64_t shift = 0;
        for (PassChange& pc : pass) {
            pc.dwRaw = DWORD(std::int64_t(pc.dwRaw) + shift);
            shift += std::int64_t(pc.dwRawInserted) - std::int64_t(pc.dwRawRemoved);
        }
    }
    {
        CTextView text(m_pDoc);
        const BYTE* p = text.get();
        DWORD r = 0, saved = 0;
        for (const PassChange& pc : pass) {
            const DWORD dwTo = std::min(pc.dwRaw, text.size());
            saved += (dwTo - r) - CountCr(p, r, dwTo);
            r = dwTo;
            if (pc.dwSavedRemoved != 0 || pc.dwSavedInserted != 0)
                m_current.changes.push_back({saved, pc.dwSavedRemoved, pc.dwSavedInserted, pc.nData});
            // The change's own bytes stand behind it in the text.
            const DWORD dwPast = std::min<DWORD>(r + pc.dwRawInserted, text.size());
            saved += (dwPast - r) - CountCr(p, r, dwPast);
            r = dwPast;
        }
    }
    if (m_nDepth == 0)
        EndStep();
}

void CUndoHistory::ForgetEverything() {
    m_steps.clear();
    m_nDone = 0;
    m_nSize = 0;
    m_nSaved = -1;
    m_bRecording = false;
    m_current = Step{};
    EndRun();
}

// ---------------------------------------------------------------------------
// Undo and Redo

bool CUndoHistory::Undo(UndoPlacement& placement) {
    if (!CanUndo() || m_bRecording)
        return false;
    EndRun();
    const Step& step = m_steps[m_nDone - 1];
    if (!Apply(step, false))
        return false;
    --m_nDone;
    placement = step.before;
    RestoreBeyondBytes(step, false, placement);
    m_pDoc->SetModifiedFlag(!IsAtSavedState());
    return true;
}

bool CUndoHistory::Redo(UndoPlacement& placement) {
    if (!CanRedo() || m_bRecording)
        return false;
    EndRun();
    const Step& step = m_steps[m_nDone];
    if (!Apply(step, true))
        return false;
    ++m_nDone;
    placement = step.after;
    RestoreBeyondBytes(step, true, placement);
    m_pDoc->SetModifiedFlag(!IsAtSavedState());
    return true;
}

void CUndoHistory::RestoreBeyondBytes(const Step& step, bool bForward, UndoPlacement& placement) {
    if (step.pNames) {
        const Names& from = bForward ? step.pNames->before : step.pNames->after;
        const Names& to = bForward ? step.pNames->after : step.pNames->before;
        // A Save As since the step named the text anew: that name stays.
        if (CurrentNames() == from) {
            if (to.strPath.empty())
                m_pDoc->ClearPathName();
            else
                m_pDoc->SetPathName(to.strPath);
            m_pDoc->SetTitle(to.strTitle);
        }
    }
    if (step.ChangesEncoding()) {
        const SHORT nEncFrom = bForward ? step.nEncodingBefore : step.nEncodingAfter;
        const LineEnds endsFrom = bForward ? step.lineEndsBefore : step.lineEndsAfter;
        // An encoding chosen from the menu since the step stays, and so do
        // line ends a load has set.
        if (m_pDoc->m_nEncoding == nEncFrom && m_pDoc->m_lineEnds == endsFrom) {
            m_pDoc->m_lineEnds = bForward ? step.lineEndsAfter : step.lineEndsBefore;
            m_pDoc->SetEncoding(bForward ? step.nEncodingAfter : step.nEncodingBefore);
        }
    }
    const SHORT nFrom = bForward ? step.nWrapBefore : step.nWrapAfter;
    const SHORT nTo = bForward ? step.nWrapAfter : step.nWrapBefore;
    placement.nWrap = nFrom != nTo && nFrom >= 0 && nTo >= 0 && CurrentWrap() == nFrom ? nTo : SHORT(-1);
}

bool CUndoHistory::Apply(const Step& step, bool bForward) {
    // A step kept in a file is read back for the while it is applied.
    std::string loaded;
    if (step.pSpill && !step.pSpill->Read(loaded))
        return false;
    const std::string& data = step.pSpill ? loaded : step.data;
    m_bApplying = true;
    bool bDone = step.changes.size() > EDITS_AT_MOST && step.Ascending()
                     ? ApplyBySpans(step, data, bForward)
                     : ApplyByEdits(step, data, bForward);
    m_bApplying = false;
    m_dwRefText = m_dwRefSaved = 0;
    return bDone;
}

// One change at a time, through Delete and Insert at the caret, so that the
// views re-wrap and repaint what each touches.
bool CUndoHistory::ApplyByEdits(const Step& step, const std::string& data, bool bForward) {
    const std::size_t n = step.changes.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Change& c = step.changes[bForward ? k : n - 1 - k];
        const DWORD dwGone = bForward ? c.dwRemoved : c.dwInserted;
        const std::string put = data.substr(bForward ? c.nData + c.dwRemoved : c.nData,
                                            bForward ? c.dwInserted : c.dwRemoved);
        const DWORD a = TextOffset(c.dwOffset);
        DWORD b = a;
        {
            CTextView text(m_pDoc);
            const BYTE* p = text.get();
            for (DWORD left = dwGone; b < text.size() && left > 0; ++b)
                left -= p[b] != CR;
        }
        // The room first, so that nothing is removed that could not be put
        // back.
        const std::uint64_t need = std::uint64_t(m_pDoc->m_dwLength) - (b - a) + put.size();
        if (!put.empty() && m_pDoc->m_hText && need > m_pDoc->m_dwCapacity &&
            !m_pDoc->AddCapacity(DWORD(put.size()), b - a))
            return false;
        m_pDoc->SetCaret(b, LinesBefore(b));
        if (b > a) {
            m_pDoc->DeleteTo(a);
            // Under UTF-8 a removal can join the bytes on either side into
            // one cluster, and the caret is then moved off its inside: the
            // bytes still go back where they were taken from (found again by
            // the saved offset, since a re-wrap may have moved the text).
            const DWORD at = TextOffset(c.dwOffset);
            if (m_pDoc->m_dwCaret != at)
                m_pDoc->SetCaret(at, LinesBefore(at));
        }
        if (!put.empty())
            m_pDoc->InsertText(put.c_str());
    }
    return true;
}

// A step of many changes (Replace All, the CR/LF tools) in one pass over
// the text, in its own block: each change lies behind the ones before it,
// and its saved offsets become spans of the text, soft breaks inside a span
// going with it.
bool CUndoHistory::ApplyBySpans(const Step& step, const std::string& data, bool bForward) {
    std::vector<CVelloraDoc::TextSpan> spans;
    {
        CTextView text(m_pDoc);
        const BYTE* p = text.get();
        const DWORD nRaw = text.size();
        try {
            spans.reserve(step.changes.size());
        } catch (const std::bad_alloc&) {
            return false;
        }
        DWORD r = 0;        // text offset
        std::size_t s = 0;  // its saved offset
        DWORD nextCr = 0;   // the first soft break at or after r (nRaw: none)
        bool bNextKnown = false;
        // Moves r to the saved offset to (past soft breaks in front of it
        // when bPastBreaks), counting the bytes that are not soft breaks.
        auto seek = [&](std::size_t to, bool bPastBreaks) {
            while (r < nRaw && (s < to || (bPastBreaks && p[r] == CR))) {
                if (p[r] != CR) {
                    if (!bNextKnown || nextCr < r) {
                        const void* cr = std::memchr(p + r, CR, nRaw - r);
                        nextCr = cr ? DWORD(static_cast<const BYTE*>(cr) - p) : nRaw;
                        bNextKnown = true;
                    }
                    const DWORD dwRun = nextCr - r;
                    const DWORD dwTake = DWORD(std::min<std::size_t>(dwRun, to - s));
                    if (dwTake == 0)
                        break;
                    r += dwTake;
                    s += dwTake;
                } else {
                    ++r;
                }
            }
        };
        long long shift = 0;  // how far the changes before this one moved it
        for (const Change& c : step.changes) {
            const std::size_t at = bForward ? std::size_t((long long)(c.dwOffset) - shift) : c.dwOffset;
            const DWORD dwGone = bForward ? c.dwRemoved : c.dwInserted;
            seek(at, true);
            const DWORD dwStart = r;
            seek(at + dwGone, false);
            if (s != at + dwGone)
                return false;  // not this text
            const char* put = data.data() + (bForward ? c.nData + c.dwRemoved : c.nData);
            spans.push_back({dwStart, r, std::string_view(put, bForward ? c.dwInserted : c.dwRemoved)});
            if (bForward)
                shift += (long long)(c.dwInserted) - (long long)(c.dwRemoved);
        }
    }
    return m_pDoc->ReplaceSpans(spans) != FALSE;
}
