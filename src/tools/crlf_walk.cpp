#include "tools/crlf_walk.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr BYTE LF = '\n';
constexpr BYTE CR = '\r';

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

void InsertCrlfWalk(CVelloraDoc* pDoc, DWORD& dwAnchor) {
    if (!pDoc->m_hText)
        return;
    BYTE* lpText = GlobalLock(pDoc->m_hText);
    if (!lpText)
        return;
    const DWORD dwLength = pDoc->m_dwLength;
    const DWORD dwCaret = pDoc->m_dwCaret;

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
    DWORD dwDone = dwRuns;
    while (std::uint64_t(dwLength) + dwRuns > pDoc->m_dwCapacity) {
        BYTE* lpGrown = pDoc->GrowBuffer(lpText, pDoc->m_dwCapacity - dwLength + 1);
        if (!lpGrown) {
            // The text is no longer held; hold it again for the part that fits.
            lpText = GlobalLock(pDoc->m_hText);
            dwDone = pDoc->m_dwCapacity - dwLength;
            break;
        }
        lpText = lpGrown;
    }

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
        CVelloraDoc::MoveBytes(lpText + dwEnd + dwDone, lpText + dwEnd, dwLength - dwEnd);
    // Spread [0, dwEnd) from its end down. The write position never falls
    // below the byte being read, so the bytes in front of it (which the
    // look-back reads) are still the original ones.
    DWORD w = dwEnd + dwDone;
    for (DWORD s = dwEnd; s-- > 0;) {
        const BYTE b = lpText[s];
        if (b == LF && FirstLfOfRun(lpText, s)) {
            lpText[--w] = LF;
            lpText[--w] = LF;
        } else {
            lpText[--w] = b == CR ? LF : b;
        }
    }
    GlobalUnlock(pDoc->m_hText);

    pDoc->m_dwLength += dwDone;
    pDoc->m_dwLineCount += dwDone;
    const DWORD dwCaretMove = std::min(dwDone, dwBeforeCaret);
    pDoc->m_dwCaret += dwCaretMove;
    pDoc->m_dwCaretLine += dwCaretMove;
    dwAnchor += std::min(dwDone, dwBeforeAnchor);
}

void DeleteCrlfWalk(CVelloraDoc* pDoc, DWORD& dwAnchor) {
    if (!pDoc->m_hText)
        return;
    BYTE* lpText = GlobalLock(pDoc->m_hText);
    if (!lpText)
        return;
    const DWORD dwLength = pDoc->m_dwLength;
    const DWORD dwCaret = pDoc->m_dwCaret;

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
            continue;
        }
        if (b != LF)
            bRun = false;
        lpText[w++] = b;
    }
    GlobalUnlock(pDoc->m_hText);

    pDoc->m_dwLength -= dwRemoved;
    pDoc->m_dwLineCount -= dwRemoved;
    pDoc->m_dwCaret -= dwBeforeCaret;
    pDoc->m_dwCaretLine -= dwBeforeCaret;
    dwAnchor -= dwBeforeAnchor;
}
