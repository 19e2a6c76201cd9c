// The edit operations on the text block: the growth rules and the size
// limit, the one content edit (Splice) that every edit
// at the caret is made of, and the reports to the text's observers.
#include <algorithm>
#include <cstring>
#include <new>

#include "document/hints.h"
#include "document/kept_bytes.h"
#include "document/vellora_doc.h"

namespace {
bool IsLineBreak(BYTE b) { return b == '\n' || b == '\r'; }

DWORD CountBreaks(const BYTE* p, DWORD n) {
    DWORD breaks = 0;
    for (DWORD i = 0; i < n; ++i)
        breaks += IsLineBreak(p[i]);
    return breaks;
}

}  // namespace

// ---------------------------------------------------------------------------
// Growth

DWORD CVelloraDoc::SteppedCapacity(std::uint64_t dwNeeded) const {
    // The text never holds more than the limit; its capacity may pass it by
    // less than one step.
    if (dwNeeded > TEXT_CAPACITY_LIMIT)
        return 0;
    std::uint64_t capacity = m_dwCapacity;
    if (dwNeeded > capacity) {
        std::uint64_t steps = (dwNeeded - capacity + TEXT_GROWTH_STEP - 1) / TEXT_GROWTH_STEP;
        capacity += steps * TEXT_GROWTH_STEP;
    }
    return capacity > 0xFFFFFFFFu ? 0 : DWORD(capacity);
}

BOOL CVelloraDoc::MakeRoom(DWORD dwExtra, DWORD dwFreed) {
    std::uint64_t need = std::uint64_t(m_dwLength) - std::min(dwFreed, m_dwLength) + dwExtra;
    if (need > TEXT_CAPACITY_LIMIT)
        return FALSE;
    if (m_hText && need <= m_dwCapacity)
        return TRUE;
    DWORD capacity = SteppedCapacity(need);
    if (capacity == 0)
        return FALSE;
    HGLOBAL h = m_hText ? GlobalReAlloc(m_hText, capacity, GMEM_MOVEABLE)
                        : GlobalAlloc(GMEM_MOVEABLE, capacity);
    if (!h)
        return FALSE;
    m_hText = h;
    m_dwCapacity = capacity;
    return TRUE;
}

BOOL CVelloraDoc::AddCapacity(DWORD dwExtra, DWORD dwFreed) {
    std::uint64_t need = std::uint64_t(m_dwLength) - std::min(dwFreed, m_dwLength) + dwExtra;
    if (need > TEXT_CAPACITY_LIMIT || std::uint64_t(m_dwCapacity) + dwExtra > 0xFFFFFFFFu)
        return FALSE;
    HGLOBAL h = m_hText ? GlobalReAlloc(m_hText, m_dwCapacity + dwExtra, GMEM_MOVEABLE)
                        : GlobalAlloc(GMEM_MOVEABLE, dwExtra);
    if (!h)
        return FALSE;
    m_hText = h;
    m_dwCapacity += dwExtra;
    return TRUE;
}

BYTE* CVelloraDoc::GrowBuffer(BYTE* lpText, DWORD dwExtra) {
    if (std::uint64_t(m_dwLength) + dwExtra <= m_dwCapacity)
        return lpText;
    if (m_hText)
        GlobalUnlock(m_hText);
    if (!MakeRoom(dwExtra))
        return nullptr;
    return GlobalLock(m_hText);
}

void CVelloraDoc::MoveBytes(BYTE* lpDst, const BYTE* lpSrc, DWORD dwCount) {
    if (dwCount == 0 || lpDst == lpSrc)
        return;
    // Same effect as copying from the last byte down when the source lies
    // below the destination, and from the first up otherwise.
    std::memmove(lpDst, lpSrc, dwCount);
}

// ---------------------------------------------------------------------------
// The content edit

template <class Write>
BOOL CVelloraDoc::Splice(DWORD dwStart, DWORD dwEnd, DWORD dwInserted, CaretAfterEdit caret,
                         Write write) {
    if (dwStart > dwEnd || dwEnd > m_dwLength || !m_hText)
        return FALSE;
    const DWORD dwRemoved = dwEnd - dwStart;
    const std::uint64_t newLength = std::uint64_t(m_dwLength) - dwRemoved + dwInserted;
    if (newLength > m_dwCapacity || newLength > TEXT_CAPACITY_LIMIT)
        return FALSE;

    BYTE* lpText = GlobalLock(m_hText);
    // An observer is shown the removed bytes after they are gone.
    std::vector<BYTE> removed;
    if (HasTextObservers() && dwRemoved != 0) {
        try {
            removed.assign(lpText + dwStart, lpText + dwEnd);
        } catch (const std::bad_alloc&) {
            GlobalUnlock(m_hText);
            return FALSE;
        }
    }
    // The breaks in front of the range, from those in front of the caret.
    DWORD before = m_dwCaretLine;
    if (m_dwCaret >= dwStart)
        before -= CountBreaks(lpText + dwStart, m_dwCaret - dwStart);
    else
        before += CountBreaks(lpText + m_dwCaret, dwStart - m_dwCaret);
    const DWORD breaksRemoved = CountBreaks(lpText + dwStart, dwRemoved);

    MoveBytes(lpText + dwStart + dwInserted, lpText + dwEnd, m_dwLength - dwEnd);
    write(lpText + dwStart);
    const DWORD breaksInserted = CountBreaks(lpText + dwStart, dwInserted);

    m_dwLength = DWORD(newLength);
    m_dwLineCount = m_dwLineCount - breaksRemoved + breaksInserted;
    ++m_nTextRevision;
    if (caret == CaretAfterEdit::AtEnd) {
        m_dwCaret = dwStart + dwInserted;
        m_dwCaretLine = before + breaksInserted;
    } else {
        m_dwCaret = dwStart;
        m_dwCaretLine = before;
    }
    if (HasTextObservers()) {
        ReportChange({TextChangeKind::Edit, dwStart, removed.data(), dwRemoved,
                      lpText + dwStart, dwInserted});
    }
    GlobalUnlock(m_hText);
    return TRUE;
}

BOOL CVelloraDoc::ReplaceRange(DWORD dwStart, DWORD dwEnd, const BYTE* pBytes, DWORD dwCount,
                               CaretAfterEdit caret) {
    return Splice(dwStart, dwEnd, dwCount, caret, [&](BYTE* dst) {
        if (dwCount)
            std::memcpy(dst, pBytes, dwCount);
    });
}

BOOL CVelloraDoc::ReplaceRangeWithText(DWORD dwStart, DWORD dwEnd, LPCSTR lpszText,
                                       CaretAfterEdit caret) {
    const DWORD n = lpszText ? DWORD(std::strlen(lpszText)) : 0;
    const BYTE* text = reinterpret_cast<const BYTE*>(lpszText);
    const DWORD kept = CountKeptBytes(text, n);
    return Splice(dwStart, dwEnd, kept, caret, [&](BYTE* dst) {
        if (kept == n) {  // nothing to drop, the usual case
            if (n != 0)
                std::memcpy(dst, text, n);
            return;
        }
        CopyKeptBytes(text, n, dst);
    });
}

void CVelloraDoc::ReleaseEmptyText() {
    if (m_dwLength == 0)
        FreeText();
}

void CVelloraDoc::SetCaret(DWORD dwCaret, DWORD dwCaretLine) {
    m_dwCaret = std::min(dwCaret, m_dwLength);
    m_dwCaretLine = std::min(dwCaretLine, m_dwLineCount - 1);
}

// ---------------------------------------------------------------------------
// Observers

void CVelloraDoc::AddTextObserver(ITextObserver* pObserver) {
    if (pObserver &&
        std::find(m_observers.begin(), m_observers.end(), pObserver) == m_observers.end())
        m_observers.push_back(pObserver);
}

void CVelloraDoc::RemoveTextObserver(ITextObserver* pObserver) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), pObserver),
                      m_observers.end());
}

void CVelloraDoc::BeginChanges() {
    if (m_nChangeDepth++ == 0)
        for (ITextObserver* p : m_observers)
            p->OnBeginChanges();
}

void CVelloraDoc::EndChanges() {
    if (m_nChangeDepth > 0 && --m_nChangeDepth == 0)
        for (ITextObserver* p : m_observers)
            p->OnEndChanges();
}

void CVelloraDoc::ReportChange(const TextChange& change) {
    for (ITextObserver* p : m_observers)
        p->OnTextChange(change);
}

// ---------------------------------------------------------------------------
// Editing at the caret

void CVelloraDoc::InsertChars(BYTE ch, WORD count) {
    if (count == 0)
        return;
    if (m_dwCapacity >= TEXT_CAPACITY_LIMIT)
        return;
    if (!MakeRoom(count))
        return;
    const DWORD start = m_dwCaret;
    if (!Splice(start, start, count, CaretAfterEdit::AtStart,
                [&](BYTE* dst) { std::memset(dst, ch, count); }))
        return;

    // The views see the insertion with the caret still in front of it, then
    // the caret's advance.
    SetModifiedFlag();
    DWORD n = IsLineBreak(ch) ? count : 0;
    CLineBreaksHint inserted(CLineBreaksHint::Saturate(n));
    UpdateAllViews(nullptr, HINT_INSERTED, &inserted);
    SetCaret(start + count, m_dwCaretLine + n);
    // Under UTF-8 a typed character arrives a byte a message: while the
    // bytes in front of the caret begin a sequence not complete yet, the
    // caret waits behind them for the rest, even where the bytes behind it
    // would complete that sequence (a stray continuation byte of the text),
    // so that the character comes in whole.
    if (!TypedSequenceOpen(m_dwCaret))
        KeepCaretOnClusterBoundary();
    UpdateAllViews(nullptr, HINT_CARET_ADVANCED, &inserted);

    COffsetHint at(start);
    UpdateAllViews(nullptr, HINT_REWRAP_AT, &at);
    if (ch == '\n') {
        COffsetHint after(m_dwCaret);
        UpdateAllViews(nullptr, HINT_REWRAP_AT, &after);
    }
}

void CVelloraDoc::DeleteTo(DWORD dwPos, bool bInsertFollows) {
    if (dwPos == m_dwCaret || !m_hText)
        return;
    if (dwPos > m_dwLength)  // beyond the text: delete to its end
        dwPos = m_dwLength;
    const DWORD start = std::min(dwPos, m_dwCaret);
    const DWORD end = std::max(dwPos, m_dwCaret);
    const DWORD lines = m_dwLineCount;
    if (!Splice(start, end, 0, CaretAfterEdit::AtStart, [](BYTE*) {}))
        return;

    SetModifiedFlag();
    CLineBreaksHint deleted(CLineBreaksHint::Saturate(lines - m_dwLineCount));
    UpdateAllViews(nullptr, HINT_DELETED, &deleted);
    if (!bInsertFollows)
        KeepCaretOnClusterBoundary();
    COffsetHint at(m_dwCaret);
    UpdateAllViews(nullptr, HINT_REWRAP_AT, &at);
}

BYTE CVelloraDoc::GetCharAt(DWORD dwPos) const {
    if (!m_hText || dwPos >= m_dwLength)
        return 0;
    BYTE b = GlobalLock(m_hText)[dwPos];
    GlobalUnlock(m_hText);
    return b;
}

void CVelloraDoc::InsertText(LPCSTR lpszText) {
    if (!lpszText)
        return;
    DWORD n = 0;
    const DWORD kept = CountKeptBytes(lpszText, &n);

    // A first text gets a block of exactly the kept bytes. An existing block
    // grows by exactly the kept bytes, and only when they do not fit in the
    // room it has: a caller that made the room first (paste over a selection
    // makes it before removing the selected bytes) can then rely on the
    // insertion not failing.
    if ((!m_hText || std::uint64_t(m_dwLength) + kept > m_dwCapacity) && !AddCapacity(kept))
        return;
    const DWORD start = m_dwCaret;
    if (!ReplaceRangeWithText(start, start, lpszText, CaretAfterEdit::AtStart))
        return;

    SetModifiedFlag();
    CLineBreaksHint inserted(CLineBreaksHint::Saturate(n));
    UpdateAllViews(nullptr, HINT_INSERTED, &inserted);
    SetCaret(start + kept, m_dwCaretLine + n);
    KeepCaretOnClusterBoundary();
    UpdateAllViews(nullptr, HINT_CARET_ADVANCED, &inserted);

    if (n == 0) {
        COffsetHint at(m_dwCaret);
        UpdateAllViews(nullptr, HINT_REWRAP_AT, &at);
    } else {
        UpdateAllViews(nullptr, HINT_REWRAP_ALL, nullptr);
    }
}
