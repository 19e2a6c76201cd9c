// Insert CR/LF and Delete CR/LF over the whole text.
//
// Insert: every soft break (CR) becomes LF, and in every run of line breaks
// the first LF is doubled. Delete: in every run of LF bytes the first one is
// removed (a CR ends a run). Both keep the caret, its line and the selection
// anchor on the same bytes, and send no hint.
//
// Each walk moves every byte at most once: Insert counts the LFs to add,
// gets the room first and then spreads the text from its end down; Delete
// compacts the text in one pass. The results are those of inserting or
// removing one byte at a time, shifting the rest of the text each time, and
// the observers see exactly those one-byte changes, in the order the walk
// makes them, as one group.
#include "document/vellora_doc.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr BYTE LF = '\n';
constexpr BYTE CR = '\r';
const BYTE kLf[1] = {LF};
const BYTE kCr[1] = {CR};

// An LF at s is the first LF of its run of line breaks when the bytes in
// front of it, passing over CRs, do not reach another LF. Every CR is passed
// over by at most one such look-back (the LF that follows its run), so the
// look-backs of a whole walk are linear.
bool FirstLfOfRun(const BYTE* lpText, DWORD s) {
    while (s > 0 && lpText[s - 1] == CR)
        --s;
    return s == 0 || lpText[s - 1] != LF;
}
}  // namespace

// Tells the observers that a whole-text pass begins, and when it ends, with
// the text at rest both times.
class CTextPass {
public:
    explicit CTextPass(CVelloraDoc* pDoc) : m_pDoc(pDoc) {
        for (ITextObserver* p : m_pDoc->m_observers)
            p->OnBeginPass();
    }
    ~CTextPass() {
        for (ITextObserver* p : m_pDoc->m_observers)
            p->OnEndPass();
    }
    CTextPass(const CTextPass&) = delete;
    CTextPass& operator=(const CTextPass&) = delete;

private:
    CVelloraDoc* m_pDoc;
};

void CVelloraDoc::InsertCrlfAll(DWORD& dwAnchor) {
    if (!m_hText)
        return;
    CTextPass pass(this);
    BYTE* lpText = GlobalLock(m_hText);
    if (!lpText)
        return;
    const DWORD dwLength = m_dwLength;
    const DWORD dwCaret = m_dwCaret;

    // Count the LFs to double, and those in front of the caret and the
    // anchor (each doubling at an offset below them moves them up by one).
    DWORD dwRuns = 0, dwBeforeCaret = 0, dwBeforeAnchor = 0;
    bool bRun = false;
    for (DWORD i = 0; i < dwLength; ++i) {
        const BYTE b = lpText[i];
        if (b == LF) {
            if (!bRun) {
                bRun = true;
                ++dwRuns;
                if (i < dwCaret)
                    ++dwBeforeCaret;
                if (i < dwAnchor)
                    ++dwBeforeAnchor;
            }
        } else if (b != CR) {
            bRun = false;
        }
    }

    // Get the room the way one byte at a time would: each time the text is
    // full, GrowBuffer adds one 512-byte step. Asking for the same steps in
    // the same order means a refused step stops the walk at the same LF
    // (the one that found the text full), whatever refuses it.
    // The text never passes its size limit: the walk then stops at the LF
    // that would pass it, as at a refused step.
    DWORD dwDone = dwRuns;
    while (std::uint64_t(dwLength) + dwRuns > m_dwCapacity) {
        BYTE* lpGrown = GrowBuffer(lpText, m_dwCapacity - dwLength + 1);
        if (!lpGrown) {
            // The text is no longer held; hold it again for the part that fits.
            lpText = GlobalLock(m_hText);
            dwDone = m_dwCapacity - dwLength;
            break;
        }
        lpText = lpGrown;
    }
    if (std::uint64_t(dwLength) + dwDone > TEXT_CAPACITY_LIMIT)
        dwDone = TEXT_CAPACITY_LIMIT - dwLength;

    // The walk ends at the first LF it could not double: from there on the
    // text is only moved up.
    DWORD dwEnd = dwLength;
    if (dwDone < dwRuns) {
        DWORD dwSeen = 0;
        bRun = false;
        for (DWORD i = 0; i < dwLength; ++i) {
            const BYTE b = lpText[i];
            if (b == LF) {
                if (!bRun) {
                    bRun = true;
                    if (dwSeen++ == dwDone) {
                        dwEnd = i;
                        break;
                    }
                }
            } else if (b != CR) {
                bRun = false;
            }
        }
    }

    if (dwDone > 0)
        MoveBytes(lpText + dwEnd + dwDone, lpText + dwEnd, dwLength - dwEnd);
    // Spread [0, dwEnd) from its end down. The write position never falls
    // below the byte being read, so the bytes in front of it (which the
    // look-back reads) are still the original ones. Changes at s leave the
    // bytes in front of s where they were, so s is their offset.
    const bool bReport = HasTextObservers();
    BeginChanges();
    DWORD w = dwEnd + dwDone;
    for (DWORD s = dwEnd; s-- > 0;) {
        const BYTE b = lpText[s];
        if (b == LF && FirstLfOfRun(lpText, s)) {
            lpText[--w] = LF;
            lpText[--w] = LF;
            if (bReport)
                ReportChange({TextChangeKind::Edit, s, nullptr, 0, kLf, 1});
        } else if (w == s + 1 && b != CR) {
            --w;  // in front of every change: the byte stays as it is
        } else {
            lpText[--w] = b == CR ? LF : b;
            if (bReport && b == CR)
                ReportChange({TextChangeKind::Edit, s, kCr, 1, kLf, 1});
        }
    }
    GlobalUnlock(m_hText);

    ++m_nTextRevision;
    m_dwLength += dwDone;
    m_dwLineCount += dwDone;
    const DWORD dwCaretMove = std::min(dwDone, dwBeforeCaret);
    m_dwCaret += dwCaretMove;
    m_dwCaretLine += dwCaretMove;
    dwAnchor += std::min(dwDone, dwBeforeAnchor);
    EndChanges();
}

void CVelloraDoc::DeleteCrlfAll(DWORD& dwAnchor) {
    if (!m_hText)
        return;
    CTextPass pass(this);
    BYTE* lpText = GlobalLock(m_hText);
    if (!lpText)
        return;
    const DWORD dwLength = m_dwLength;
    const DWORD dwCaret = m_dwCaret;

    // The bytes in front of w are final and those from s on untouched, so w
    // is the offset of each removal.
    const bool bReport = HasTextObservers();
    BeginChanges();
    DWORD w = 0;
    DWORD dwRemoved = 0, dwBeforeCaret = 0, dwBeforeAnchor = 0;
    bool bRun = false;
    for (DWORD s = 0; s < dwLength; ++s) {
        const BYTE b = lpText[s];
        if (b == LF && !bRun) {
            bRun = true;
            ++dwRemoved;
            if (s < dwCaret)
                ++dwBeforeCaret;
            if (s < dwAnchor)
                ++dwBeforeAnchor;
            if (bReport)
                ReportChange({TextChangeKind::Edit, w, kLf, 1, nullptr, 0});
            continue;
        }
        if (b != LF)
            bRun = false;
        lpText[w++] = b;
    }
    GlobalUnlock(m_hText);

    ++m_nTextRevision;
    m_dwLength -= dwRemoved;
    m_dwLineCount -= dwRemoved;
    m_dwCaret -= dwBeforeCaret;
    m_dwCaretLine -= dwBeforeCaret;
    dwAnchor -= dwBeforeAnchor;
    EndChanges();
}
