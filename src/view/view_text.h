// Small helpers the view's files share: holding the document text while a
// routine walks it, the byte classes of the line structure, and 16-bit
// saturation for pixel values.
#pragma once
#include <algorithm>
#include <cstdint>

#include "document/vellora_doc.h"
#include "framework/base/memory.h"
#include "framework/base/types.h"

constexpr BYTE CH_LF = 10;  // hard line break
constexpr BYTE CH_CR = 13;  // soft line break

inline bool IsLineBreak(BYTE b) { return b == CH_LF || b == CH_CR; }

// A pixel value held in 16 bits: values beyond the range stand at its ends
// instead of wrapping round.
inline SHORT Saturate16(std::int64_t v) {
    return static_cast<SHORT>(std::clamp<std::int64_t>(v, -32768, 32767));
}

// The document text, held fixed for the lifetime of the object.
// HasStorage: the document has a text block at all; get: its address, or
// nullptr when there is none or it cannot be held.
class CTextLock {
public:
    explicit CTextLock(const CVelloraDoc* pDoc)
        : m_hText(pDoc ? pDoc->m_hText : nullptr), m_p(m_hText ? GlobalLock(m_hText) : nullptr) {}
    ~CTextLock() {
        if (m_p)
            GlobalUnlock(m_hText);
    }
    CTextLock(const CTextLock&) = delete;
    CTextLock& operator=(const CTextLock&) = delete;

    bool HasStorage() const { return m_hText != nullptr; }
    BYTE* get() const { return m_p; }

private:
    HGLOBAL m_hText;
    BYTE* m_p;
};

// The first byte of the display line that holds dwPos.
inline DWORD DisplayLineStart(const BYTE* lpText, DWORD dwPos) {
    while (dwPos > 0 && !IsLineBreak(lpText[dwPos - 1]))
        --dwPos;
    return dwPos;
}

// Advance of a TAB that starts at x w: to the next multiple of the tab width
// (a whole width when w already stands on one). A zero tab width, which no
// font gives, advances nothing rather than dividing by zero.
inline int TabAdvance(int w, int nTabWidth) { return nTabWidth > 0 ? nTabWidth - w % nTabWidth : 0; }

// Moves the caret to dwTarget, a character start, keeping its line number:
// the line breaks between the two offsets are counted.
inline void SetCaretOffset(CVelloraDoc* pDoc, const BYTE* lpText, DWORD dwTarget) {
    DWORD dwLine = pDoc->m_dwCaretLine;
    if (dwTarget > pDoc->m_dwCaret) {
        for (DWORD i = pDoc->m_dwCaret; i < dwTarget; ++i)
            dwLine += IsLineBreak(lpText[i]);
    } else {
        for (DWORD i = dwTarget; i < pDoc->m_dwCaret; ++i)
            dwLine -= IsLineBreak(lpText[i]);
    }
    pDoc->SetCaret(dwTarget, dwLine);
}
