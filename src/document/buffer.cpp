// Editing the text block at the caret, and the growth rules.
#include <cstring>

#include "document/hints.h"
#include "document/vellora_doc.h"

namespace {
bool IsLineBreak(BYTE b) { return b == '\n' || b == '\r'; }
}  // namespace

DWORD CVelloraDoc::SteppedCapacity(std::uint64_t dwNeeded) const {
    std::uint64_t capacity = m_dwCapacity;
    if (dwNeeded > capacity) {
        std::uint64_t steps = (dwNeeded - capacity + TEXT_GROWTH_STEP - 1) / TEXT_GROWTH_STEP;
        capacity += steps * TEXT_GROWTH_STEP;
    }
    return capacity > 0xFFFFFFFFu ? 0 : DWORD(capacity);
}

void CVelloraDoc::InsertChars(BYTE ch, WORD count) {
    if (count == 0)
        return;
    if (m_dwCapacity >= TEXT_CAPACITY_LIMIT)
        return;
    if (std::uint64_t(m_dwLength) + count > m_dwCapacity) {
        DWORD capacity = SteppedCapacity(std::uint64_t(m_dwLength) + count);
        if (capacity == 0)
            return;
        HGLOBAL h = m_hText ? GlobalReAlloc(m_hText, capacity, GMEM_MOVEABLE)
                            : GlobalAlloc(GMEM_MOVEABLE, capacity);
        if (!h)
            return;
        m_hText = h;
        m_dwCapacity = capacity;
    }

    BYTE* lpText = GlobalLock(m_hText);
    MoveBytes(lpText + m_dwCaret + count, lpText + m_dwCaret, m_dwLength - m_dwCaret);
    std::memset(lpText + m_dwCaret, ch, count);
    GlobalUnlock(m_hText);

    SetModifiedFlag();
    DWORD n = IsLineBreak(ch) ? count : 0;
    m_dwLength += count;
    m_dwLineCount += n;
    CLineBreaksHint inserted(CLineBreaksHint::Saturate(n));
    UpdateAllViews(nullptr, HINT_INSERTED, &inserted);

    m_dwCaret += count;
    m_dwCaretLine += n;
    UpdateAllViews(nullptr, HINT_CARET_ADVANCED, &inserted);

    COffsetHint start(m_dwCaret - count);
    UpdateAllViews(nullptr, HINT_REWRAP_AT, &start);
    if (ch == '\n') {
        COffsetHint after(m_dwCaret);
        UpdateAllViews(nullptr, HINT_REWRAP_AT, &after);
    }
}

void CVelloraDoc::DeleteTo(DWORD dwPos) {
    if (dwPos == m_dwCaret || !m_hText)
        return;
    if (dwPos > m_dwLength)  // beyond the text: delete to its end
        dwPos = m_dwLength;
    bool forward = dwPos > m_dwCaret;
    DWORD start = forward ? m_dwCaret : dwPos;
    DWORD end = forward ? dwPos : m_dwCaret;

    BYTE* lpText = GlobalLock(m_hText);
    DWORD n = 0;
    for (DWORD i = start; i < end; ++i)
        if (IsLineBreak(lpText[i]))
            ++n;
    MoveBytes(lpText + start, lpText + end, m_dwLength - end);
    GlobalUnlock(m_hText);

    SetModifiedFlag();
    m_dwCaret = start;
    m_dwLength -= end - start;
    if (!forward)
        m_dwCaretLine -= n;
    m_dwLineCount -= n;

    CLineBreaksHint deleted(CLineBreaksHint::Saturate(n));
    UpdateAllViews(nullptr, HINT_DELETED, &deleted);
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
    const BYTE* src = reinterpret_cast<const BYTE*>(lpszText);
    DWORD kept = 0;
    DWORD n = 0;
    for (const BYTE* p = src; *p; ++p) {
        if (*p >= 0x20 || *p == '\t' || *p == '\n')
            ++kept;
        if (*p == '\n')
            ++n;
    }

    // A first text gets a block of exactly the kept bytes. An existing block
    // grows by exactly the kept bytes, and only when they do not fit in the
    // room it has: a caller that made the room first (paste over a selection
    // makes it before removing the selected bytes) can then rely on the
    // insertion not failing. A size beyond 32 bits is refused rather than
    // wrapped round.
    if (!m_hText || std::uint64_t(m_dwLength) + kept > m_dwCapacity) {
        if (std::uint64_t(m_dwCapacity) + kept > 0xFFFFFFFFu)
            return;
        HGLOBAL h = m_hText ? GlobalReAlloc(m_hText, m_dwCapacity + kept, GMEM_MOVEABLE)
                            : GlobalAlloc(GMEM_MOVEABLE, kept);
        if (!h)
            return;
        m_hText = h;
        m_dwCapacity += kept;
    }

    BYTE* lpText = GlobalLock(m_hText);
    MoveBytes(lpText + m_dwCaret + kept, lpText + m_dwCaret, m_dwLength - m_dwCaret);
    BYTE* dst = lpText + m_dwCaret;
    for (const BYTE* p = src; *p; ++p)
        if (*p >= 0x20 || *p == '\t' || *p == '\n')
            *dst++ = *p;
    GlobalUnlock(m_hText);

    SetModifiedFlag();
    m_dwLength += kept;
    m_dwLineCount += n;
    CLineBreaksHint inserted(CLineBreaksHint::Saturate(n));
    UpdateAllViews(nullptr, HINT_INSERTED, &inserted);

    m_dwCaret += kept;
    m_dwCaretLine += n;
    UpdateAllViews(nullptr, HINT_CARET_ADVANCED, &inserted);

    if (n == 0) {
        COffsetHint at(m_dwCaret);
        UpdateAllViews(nullptr, HINT_REWRAP_AT, &at);
    } else {
        UpdateAllViews(nullptr, HINT_REWRAP_ALL, nullptr);
    }
}

BYTE* CVelloraDoc::GrowBuffer(BYTE* lpText, DWORD dwExtra) {
    if (std::uint64_t(m_dwLength) + dwExtra <= m_dwCapacity)
        return lpText;
    if (m_hText)
        GlobalUnlock(m_hText);
    DWORD capacity = SteppedCapacity(std::uint64_t(m_dwLength) + dwExtra);
    if (capacity == 0)
        return nullptr;
    HGLOBAL h = m_hText ? GlobalReAlloc(m_hText, capacity, GMEM_MOVEABLE)
                        : GlobalAlloc(GMEM_MOVEABLE, capacity);
    if (!h)
        return nullptr;
    m_hText = h;
    m_dwCapacity = capacity;
    return GlobalLock(m_hText);
}

void CVelloraDoc::MoveBytes(BYTE* lpDst, const BYTE* lpSrc, DWORD dwCount) {
    if (dwCount == 0 || lpDst == lpSrc)
        return;
    // Same effect as copying from the last byte down when the source lies
    // below the destination, and from the first up otherwise.
    std::memmove(lpDst, lpSrc, dwCount);
}
