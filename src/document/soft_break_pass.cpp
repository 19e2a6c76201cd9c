#include "document/soft_break_pass.h"

#include <algorithm>
#include <cstring>

namespace {
const BYTE kSoftBreak[1] = {'\r'};
}  // namespace

bool CSoftBreakPass::Begin() {
    m_pText = GlobalLock(m_pDoc->m_hText);
    if (!m_pText)
        return false;
    m_bHeld = true;
    m_F = m_r = 0;
    m_E = m_pDoc->m_dwLength;
    m_dwStartCapacity = m_pDoc->m_dwCapacity;
    m_dwPeak = m_pDoc->m_dwLength;
    m_pDoc->BeginChanges();
    return true;
}

void CSoftBreakPass::Advance(DWORD to) {
    if (to <= m_F)
        return;
    DWORD k = to - m_F;
    if (m_r != m_F)
        std::memmove(m_pText + m_F, m_pText + m_r, k);
    m_F += k;
    m_r += k;
}

void CSoftBreakPass::RemoveBreak(DWORD pos) {
    Advance(pos);
    ++m_r;
    CVelloraDoc* d = m_pDoc;
    ++d->m_nTextRevision;
    --d->m_dwLength;
    --d->m_dwLineCount;
    if (d->m_dwCaret > pos) {
        --d->m_dwCaret;
        --d->m_dwCaretLine;
    }
    if (m_pdwAnchor && *m_pdwAnchor > pos)
        --*m_pdwAnchor;
    if (d->HasTextObservers())
        d->ReportChange({TextChangeKind::Layout, pos, kSoftBreak, 1, nullptr, 0});
}

void CSoftBreakPass::InsertBreak(DWORD b) {
    if (b < m_F) {
        // Bytes already moved down go back in front of the rest.
        DWORD k = m_F - b;
        std::memmove(m_pText + m_r - k, m_pText + b, k);
        m_r -= k;
        m_F = b;
    } else {
        Advance(b);
    }
    m_pText[m_F++] = '\r';
    CVelloraDoc* d = m_pDoc;
    ++d->m_nTextRevision;
    ++d->m_dwLength;
    ++d->m_dwLineCount;
    m_dwPeak = std::max(m_dwPeak, d->m_dwLength);
    if (d->m_dwCaret >= b) {
        ++d->m_dwCaret;
        ++d->m_dwCaretLine;
    }
    if (m_pdwAnchor && *m_pdwAnchor >= b)
        ++*m_pdwAnchor;
    if (d->HasTextObservers())
        d->ReportChange({TextChangeKind::Layout, b, nullptr, 0, kSoftBreak, 1});
}

bool CSoftBreakPass::Room() {
    if (m_pDoc->m_dwLength >= TEXT_CAPACITY_LIMIT)
        return false;  // the text holds no more, whatever room the block has
    if (m_r > m_F)
        return true;
    // No spare room: the length is E. The rule asks for one more byte here.
    // The block grows by more than one 512-byte step at a time, so that the
    // rest moves a bounded number of times; End gives back what the steps
    // of the rule would not have taken.
    DWORD dwRest = m_E - m_r;
    if (m_E >= m_pDoc->m_dwCapacity) {
        DWORD dwExtra = std::max<DWORD>(8 * TEXT_GROWTH_STEP, dwRest / 8);
        dwExtra = std::min<DWORD>(dwExtra, TEXT_CAPACITY_LIMIT - m_E);
        BYTE* p = m_pDoc->GrowBuffer(m_pText, dwExtra);
        if (!p) {
            // Not that much: the one byte the rule asks for.
            m_pText = GlobalLock(m_pDoc->m_hText);
            p = m_pText ? m_pDoc->GrowBuffer(m_pText, 1) : nullptr;
        }
        if (!p) {
            m_pText = GlobalLock(m_pDoc->m_hText);
            m_bHeld = m_pText != nullptr;
            return false;
        }
        m_pText = p;
    }
    DWORD d = m_pDoc->m_dwCapacity - m_E;
    std::memmove(m_pText + m_r + d, m_pText + m_r, dwRest);
    m_r += d;
    m_E += d;
    return true;
}

void CSoftBreakPass::End() {
    if (!m_bHeld)
        return;
    if (m_r != m_F) {
        std::memmove(m_pText + m_F, m_pText + m_r, m_E - m_r);
        m_E = m_F + (m_E - m_r);
        m_r = m_F;
    }
    GlobalUnlock(m_pDoc->m_hText);
    m_bHeld = false;
    // The capacity the one-byte-at-a-time rule leaves: 512-byte steps from
    // the capacity at Begin until the longest text fits. Giving memory back
    // cannot fail where taking it could, so the text keeps every byte.
    if (m_dwPeak > m_dwStartCapacity) {
        std::uint64_t steps = (std::uint64_t(m_dwPeak) - m_dwStartCapacity + TEXT_GROWTH_STEP - 1) /
                              TEXT_GROWTH_STEP;
        std::uint64_t capacity = m_dwStartCapacity + steps * TEXT_GROWTH_STEP;
        if (capacity < m_pDoc->m_dwCapacity) {
            if (HGLOBAL h = GlobalReAlloc(m_pDoc->m_hText, DWORD(capacity), GMEM_MOVEABLE)) {
                m_pDoc->m_hText = h;
                m_pDoc->m_dwCapacity = DWORD(capacity);
            }
        }
    }
    m_pDoc->EndChanges();
}
