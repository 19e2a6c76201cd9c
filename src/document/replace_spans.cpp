// ReplaceSpans: many edits of the text in one pass, in the block the text is
// in. Each byte kept moves at most once: the stretches between the spans that
// move towards the start are moved first, front to back, then those that
// move towards the end, back to front; neither overwrites a stretch not yet
// moved, since every stretch keeps its order. The new bytes of the spans are
// written last, from outside the text.
#include <cstring>
#include <new>
#include <vector>

#include "document/hints.h"
#include "document/vellora_doc.h"

namespace {
DWORD CountBreaksIn(const BYTE* p, DWORD n) {
    DWORD k = 0;
    for (DWORD i = 0; i < n; ++i)
        k += p[i] == '\n' || p[i] == '\r';
    return k;
}

DWORD CountBreaksIn(std::string_view s) {
    return CountBreaksIn(reinterpret_cast<const BYTE*>(s.data()), DWORD(s.size()));
}
}  // namespace

BOOL CVelloraDoc::ReplaceSpans(const std::vector<TextSpan>& spans) {
    if (spans.empty())
        return TRUE;
    if (!m_hText)
        return FALSE;
    std::uint64_t qwRemoved = 0, qwInserted = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const TextSpan& s = spans[k];
        if (s.dwStart > s.dwEnd || s.dwEnd > m_dwLength || (k > 0 && s.dwStart < spans[k - 1].dwEnd))
            return FALSE;
        qwRemoved += s.dwEnd - s.dwStart;
        qwInserted += s.inserted.size();
    }
    const std::uint64_t qwNewLength = std::uint64_t(m_dwLength) - qwRemoved + qwInserted;
    if (qwNewLength > TEXT_CAPACITY_LIMIT || qwInserted > TEXT_CAPACITY_LIMIT)
        return FALSE;

    // What the observers are shown of the removed bytes, kept before they go.
    std::vector<BYTE> removed;
    {
        const BYTE* p = GlobalLock(m_hText);
        try {
            if (HasTextObservers()) {
                removed.reserve(std::size_t(qwRemoved));
                for (const TextSpan& s : spans)
                    removed.insert(removed.end(), p + s.dwStart, p + s.dwEnd);
            }
        } catch (const std::bad_alloc&) {
            GlobalUnlock(m_hText);
            return FALSE;
        }
        GlobalUnlock(m_hText);
    }
    // The room first: nothing moves unless all of it can.
    if (qwNewLength > m_dwCapacity && !MakeRoom(DWORD(qwInserted), DWORD(qwRemoved)))
        return FALSE;

    // For the observers a pass: the changes are reported once all are made,
    // each at its place in the text the ones before it left.
    for (ITextObserver* pObserver : m_observers)
        pObserver->OnBeginPass();
    BYTE* p = GlobalLock(m_hText);
    const DWORD dwLength = m_dwLength;
    const std::size_t n = spans.size();
    // The caret: its new offset and the breaks in front of it.
    DWORD dwCaret = m_dwCaret;
    std::int64_t nCaretLine = m_dwCaretLine;
    std::int64_t nBreakDelta = 0;
    {
        std::int64_t shift = 0;
        bool bPlaced = false;
        for (const TextSpan& s : spans) {
            const DWORD dwRemBreaks = CountBreaksIn(p + s.dwStart, s.dwEnd - s.dwStart);
            const DWORD dwInsBreaks = CountBreaksIn(s.inserted);
            if (!bPlaced && m_dwCaret <= s.dwStart) {
                dwCaret = DWORD(std::int64_t(m_dwCaret) + shift);
                nCaretLine = std::int64_t(m_dwCaretLine) + nBreakDelta;
                bPlaced = true;
            } else if (!bPlaced && m_dwCaret < s.dwEnd) {
                // Inside the span: behind its new bytes.
                dwCaret = DWORD(std::int64_t(s.dwStart) + shift + std::int64_t(s.inserted.size()));
                nCaretLine = std::int64_t(m_dwCaretLine) -
                             CountBreaksIn(p + s.dwStart, m_dwCaret - s.dwStart) + nBreakDelta +
                             dwInsBreaks;
                bPlaced = true;
            }
            shift += std::int64_t(s.inserted.size()) - std::int64_t(s.dwEnd - s.dwStart);
            nBreakDelta += std::int64_t(dwInsBreaks) - std::int64_t(dwRemBreaks);
        }
        if (!bPlaced) {
            dwCaret = DWORD(std::int64_t(m_dwCaret) + shift);
            nCaretLine = std::int64_t(m_dwCaretLine) + nBreakDelta;
        }
    }

    // Stretch k runs from the end of span k - 1 (0 for the first) to the start
    // of span k (the text's end for the last); shift(k) is where it goes.
    auto from = [&](std::size_t k) { return k == 0 ? DWORD(0) : spans[k - 1].dwEnd; };
    auto to = [&](std::size_t k) { return k == n ? dwLength : spans[k].dwStart; };
    std::vector<std::int64_t> shifts(n + 1);
    {
        std::int64_t shift = 0;
        for (std::size_t k = 0; k <= n; ++k) {
            shifts[k] = shift;
            if (k < n)
                shift += std::int64_t(spans[k].inserted.size()) - std::int64_t(spans[k].dwEnd - spans[k].dwStart);
        }
    }
    for (std::size_t k = 0; k <= n; ++k)
        if (shifts[k] < 0)
            MoveBytes(p + std::int64_t(from(k)) + shifts[k], p + from(k), to(k) - from(k));
    for (std::size_t k = n + 1; k-- > 0;)
        if (shifts[k] > 0)
            MoveBytes(p + std::int64_t(from(k)) + shifts[k], p + from(k), to(k) - from(k));
    for (std::size_t k = 0; k < n; ++k)
        if (!spans[k].inserted.empty())
            std::memcpy(p + std::int64_t(spans[k].dwStart) + shifts[k], spans[k].inserted.data(),
                        spans[k].inserted.size());

    m_dwLength = DWORD(qwNewLength);
    m_dwLineCount = DWORD(std::int64_t(m_dwLineCount) + nBreakDelta);
    m_dwCaret = dwCaret;
    m_dwCaretLine = DWORD(nCaretLine);
    ++m_nTextRevision;
    if (HasTextObservers()) {
        // One change a span, each at its place in the text as the ones
        // before it left it, which is its place in the new text.
        BeginChanges();
        std::size_t nRemoved = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const TextSpan& s = spans[k];
            const DWORD dwAt = DWORD(std::int64_t(s.dwStart) + shifts[k]);
            ReportChange({TextChangeKind::Edit, dwAt, removed.data() + nRemoved, s.dwEnd - s.dwStart,
                          p + dwAt, DWORD(s.inserted.size())});
            nRemoved += s.dwEnd - s.dwStart;
        }
        EndChanges();
    }
    GlobalUnlock(m_hText);
    for (ITextObserver* pObserver : m_observers)
        pObserver->OnEndPass();
    // Under UTF-8 a replacement can join the bytes around the caret into
    // one cluster (a letter and the mark behind a removed match).
    KeepCaretOnClusterBoundary();
    SetModifiedFlag();
    UpdateAllViews(nullptr, HINT_RESET, nullptr);
    UpdateAllViews(nullptr, HINT_REWRAP_ALL, nullptr);
    UpdateAllViews(nullptr, HINT_REPAINT, nullptr);
    return TRUE;
}
