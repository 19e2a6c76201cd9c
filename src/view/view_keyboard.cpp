// Keyboard input: typed characters, Backspace and Delete edit the text
// through the document; the navigation keys move the caret by character,
// word, display line, page and document, extending the selection with Shift.
#include <algorithm>
#include <cstdint>

#include "framework/text/dbcs.h"
#include "framework/text/utf8_chars.h"
#include "framework/window/key_state.h"
#include "framework/window/messages.h"
#include "view/vellora_view.h"
#include "view/view_text.h"

namespace {
// Bytes that separate words for Ctrl+Left and Ctrl+Right.
bool IsWordGap(BYTE b) { return b == ' ' || b == '\t' || IsLineBreak(b); }

// The repeat count of a message as the document's 16-bit count.
WORD RepeatCount(UINT nRepCnt) { return static_cast<WORD>(std::min<UINT>(nRepCnt, 0xFFFF)); }

// Caret steps, on a copy of the caret that the document then takes. Each
// keeps the line equal to the line breaks in front of the caret by counting
// the break bytes it steps over.
struct Caret {
    DWORD pos;
    DWORD line;
};

void StepBack(Caret& c, const BYTE* p, DWORD dwBytes) {
    for (DWORD i = 0; i < dwBytes; ++i)
        if (IsLineBreak(p[--c.pos]))
            --c.line;
}

void StepForward(Caret& c, const BYTE* p, DWORD dwBytes) {
    for (DWORD i = 0; i < dwBytes; ++i)
        if (IsLineBreak(p[c.pos++]))
            ++c.line;
}

void MoveHome(Caret& c, const BYTE* p) {
    while (c.pos > 0 && !IsLineBreak(p[c.pos - 1]))
        --c.pos;
}

void MoveEnd(const CVelloraDoc* pDoc, Caret& c, const BYTE* p) {
    DWORD& caret = c.pos;
    while (caret < pDoc->m_dwLength && !IsLineBreak(p[caret]))
        ++caret;
    // On a wrapped line the caret goes in front of the line's last character,
    // never in front of the soft break (a line holding only the break has no
    // character to go back over).
    if (caret < pDoc->m_dwLength && p[caret] == CH_CR && caret > 0 && !IsLineBreak(p[caret - 1]))
        caret -= pDoc->PrevCharLength(caret, p);
}

void MoveLeft(const CVelloraDoc* pDoc, Caret& c, const BYTE* p) {
    if (c.pos == 0)
        return;
    StepBack(c, p, pDoc->PrevCharLength(c.pos, p));
    while (c.pos > 0 && p[c.pos] == CH_CR)
        StepBack(c, p, pDoc->PrevCharLength(c.pos, p));
}

void MoveRight(const CVelloraDoc* pDoc, Caret& c, const BYTE* p) {
    if (c.pos >= pDoc->m_dwLength)
        return;
    StepForward(c, p, pDoc->CharLength(c.pos, p));
    while (c.pos < pDoc->m_dwLength && p[c.pos] == CH_CR)
        StepForward(c, p, pDoc->CharLength(c.pos, p));
}

// Words are runs of bytes other than the gaps; the gap bytes are never part
// of a two-byte character, so stepping byte by byte splits none.
void MoveWordLeft(Caret& c, const BYTE* p) {
    while (c.pos > 0 && IsWordGap(p[c.pos - 1]))
        StepBack(c, p, 1);
    while (c.pos > 0 && !IsWordGap(p[c.pos - 1]))
        --c.pos;
}

void MoveWordRight(const CVelloraDoc* pDoc, Caret& c, const BYTE* p) {
    while (c.pos < pDoc->m_dwLength && !IsWordGap(p[c.pos]))
        ++c.pos;
    while (c.pos < pDoc->m_dwLength && IsWordGap(p[c.pos]))
        StepForward(c, p, 1);
}

// A two-byte character arrives as two messages. While only its first half
// is in the text, the layout may end a wrapped line right behind that lone
// byte; the second half, typed at the start of the next line, belongs in
// front of that soft break, where it completes the character. Behind it the
// halves would stay apart and be shown as other characters. Moves the caret
// back over the soft break when the byte pairs with the one before it.
// Under UTF-8 a character arrives as up to four messages, and the byte goes
// back over the break when it continues the sequence begun in front of it.
void JoinFirstHalf(CVelloraDoc* pDoc, BYTE ch) {
    CTextLock text(pDoc);
    const BYTE* p = text.get();
    DWORD caret = pDoc->m_dwCaret;
    if (!p || caret < 2 || p[caret - 1] != CH_CR)
        return;
    if (pDoc->m_nEncoding == ENC_UTF8) {
        if (ContinuesUtf8Sequence(p, caret - 1, ch))
            pDoc->SetCaret(caret - 1, pDoc->m_dwCaretLine - 1);
        return;
    }
    DWORD first = caret - 2;
    if (!IsDoubleBytePair(pDoc->m_nEncoding, p[first], ch))
        return;
    DWORD i = DisplayLineStart(p, first);
    while (i < first)
        i += pDoc->CharLength(i, p);
    if (i != first)
        return;  // the byte before the break is the second half of a character
    pDoc->SetCaret(caret - 1, pDoc->m_dwCaretLine - 1);
}

// Typing over a selection removes the selected bytes and then inserts. The
// room the insertion will need once they are gone is made first, with the
// growth InsertChars would make then (512-byte steps from the same
// capacity), so that the insertion cannot fail after the deletion. FALSE
// when that room cannot be had, or the text is at its size limit, where
// InsertChars refuses: the selected bytes must stay.
bool MakeRoomToReplace(CVelloraDoc* pDoc, DWORD dwAnchor, WORD count) {
    const DWORD dwCaret = pDoc->m_dwCaret;
    const DWORD dwEnd = std::min(std::max(dwAnchor, dwCaret), pDoc->m_dwLength);
    const DWORD dwStart = std::min(dwAnchor, dwCaret);
    const DWORD dwSelected = dwEnd > dwStart ? dwEnd - dwStart : 0;
    if (count == 0)
        return true;  // nothing is inserted
    if (pDoc->m_dwCapacity >= TEXT_CAPACITY_LIMIT)
        return false;
    if (count > dwSelected && !pDoc->MakeRoom(count - dwSelected))
        return false;
    return pDoc->m_dwCapacity < TEXT_CAPACITY_LIMIT;
}

// Backspace and Delete end an active selection first; removing selected
// bytes uses up one of the n repeats. Returns the repeats left.
UINT EndSelectionForErase(CVelloraView* pView, UINT n) {
    if (!pView->m_bSelection || n == 0)
        return n;
    pView->ClearSelection();
    CVelloraDoc* pDoc = pView->GetDocument();
    if (pDoc->m_dwCaret == pView->m_dwAnchor)
        return n;
    pDoc->DeleteTo(pView->m_dwAnchor);
    return n - 1;
}
}  // namespace

void CVelloraView::OnChar(UINT nChar, UINT nRepCnt, UINT /*nFlags*/) {
    CVelloraDoc* pDoc = GetDocument();
    if (nChar == '\t' || nChar == '\r' || (nChar >= 32 && nChar <= 255)) {
        // Enter always stores LF: CR is the layout's soft break.
        BYTE ch = nChar == '\r' ? CH_LF : static_cast<BYTE>(nChar);
        WORD count = RepeatCount(nRepCnt);
        if (!KeepsUndoOrAsks(SelectedBytes()))
            return;
        CChangeGroup group(pDoc);
        pDoc->GetUndoHistory().MarkKeystroke();
        if (m_bSelection) {
            if (!MakeRoomToReplace(pDoc, m_dwAnchor, count))
                return;  // no room: the selection stays as it is
            ClearSelection();
            pDoc->DeleteTo(m_dwAnchor, true);
        }
        JoinFirstHalf(pDoc, ch);
        pDoc->InsertChars(ch, count);
        return;
    }
    if (nChar != '\b')
        return;

    if (!KeepsUndoOrAsks(SelectedBytes()))
        return;
    CChangeGroup group(pDoc);
    pDoc->GetUndoHistory().MarkKeystroke();
    UINT n = EndSelectionForErase(this, nRepCnt);
    DWORD pos = pDoc->m_dwCaret;
    {
        CTextLock text(pDoc);
        const BYTE* p = text.get();
        while (p && pos > 0 && n > 0) {
            // A soft break goes with the character in front of it.
            if (p[pos - 1] == CH_CR) {
                --pos;
            } else {
                // Under UTF-8 one code point, as other editors take it:
                // a letter loses its last mark first.
                pos -= pDoc->PrevCodePointLength(pos, p);
                --n;
            }
        }
    }
    pDoc->DeleteTo(pos);
}

// A commit is one step for Undo of its own, joined to no typing before or
// after it: its characters are one group of changes.
void CVelloraView::OnBeginCommit() {
    CVelloraDoc* pDoc = GetDocument();
    pDoc->GetUndoHistory().EndRun();
    pDoc->BeginChanges();
}

void CVelloraView::OnEndCommit() {
    CVelloraDoc* pDoc = GetDocument();
    pDoc->EndChanges();
    pDoc->GetUndoHistory().EndRun();
}

void CVelloraView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT /*nFlags*/) {
    if (nChar == VK_DELETE) {
        CVelloraDoc* pDoc = GetDocument();
        if (!KeepsUndoOrAsks(SelectedBytes()))
            return;
        CChangeGroup group(pDoc);
        pDoc->GetUndoHistory().MarkKeystroke();
        UINT n = EndSelectionForErase(this, nRepCnt);
        DWORD pos = pDoc->m_dwCaret;
        {
            CTextLock text(pDoc);
            const BYTE* p = text.get();
            while (p && pos < pDoc->m_dwLength && n > 0) {
                if (p[pos] == CH_CR) {
                    ++pos;
                } else {
                    pos += pDoc->CharLength(pos, p);
                    --n;
                }
            }
        }
        pDoc->DeleteTo(pos);
        return;
    }
    if (nChar >= VK_PRIOR && nChar <= VK_DOWN) {
        BOOL bShift = GetKeyState(VK_SHIFT) < 0;
        BOOL bCtrl = GetKeyState(VK_CONTROL) < 0;
        MoveCaret(nChar, bShift, bCtrl);
    }
}

void CVelloraView::MoveCaret(UINT nKey, BOOL bShift, BOOL bCtrl) {
    CVelloraDoc* pDoc = GetDocument();
    DWORD old = pDoc->m_dwCaret;
    // A caret move ends a run of typing for Undo.
    pDoc->GetUndoHistory().EndRun();

    if (!m_bSelection && bShift) {
        m_bSelection = TRUE;
        m_dwAnchor = pDoc->m_dwCaret;
    } else if (m_bSelection && !bShift) {
        ClearSelection();
    }

    if (bCtrl && nKey == VK_PRIOR) {
        nKey = VK_HOME;
        bCtrl = FALSE;
    } else if (bCtrl && nKey == VK_NEXT) {
        nKey = VK_END;
        bCtrl = FALSE;
    }

    switch (nKey) {
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT: {
        CTextLock text(pDoc);
        const BYTE* p = text.get();
        Caret c{pDoc->m_dwCaret, pDoc->m_dwCaretLine};
        if (nKey == VK_HOME && bCtrl) {
            c = {0, 0};
        } else if (nKey == VK_END && bCtrl) {
            c = {pDoc->m_dwLength, pDoc->m_dwLineCount - 1};
        } else if (!p) {
            // No text: nothing to move over.
        } else if (nKey == VK_HOME) {
            MoveHome(c, p);
        } else if (nKey == VK_END) {
            MoveEnd(pDoc, c, p);
        } else if (nKey == VK_LEFT) {
            bCtrl ? MoveWordLeft(c, p) : MoveLeft(pDoc, c, p);
        } else {
            bCtrl ? MoveWordRight(pDoc, c, p) : MoveRight(pDoc, c, p);
        }
        pDoc->SetCaret(c.pos, c.line);
        break;
    }
    case VK_UP:
    case VK_DOWN: {
        if (bCtrl) {
            // The text scrolls by a line under the caret's place in the window.
            SHORT x = m_nCaretX, y = m_nCaretY;
            OnVScroll(nKey == VK_UP ? SB_LINEUP : SB_LINEDOWN, 0);
            SetCaretFromPoint(x, y);
        } else {
            ScrollCaretIntoView();
            PlaceCaret();
            SHORT lh = GetLineHeight();
            int y = nKey == VK_UP ? m_nCaretY - lh : m_nCaretY + lh;
            SetCaretFromPoint(m_nCaretX, Saturate16(y));
        }
        break;
    }
    case VK_PRIOR:
    case VK_NEXT: {
        ScrollCaretIntoView();
        PlaceCaret();
        SHORT x = m_nCaretX, y = m_nCaretY;
        OnVScroll(nKey == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
        SetCaretFromPoint(x, y);
        break;
    }
    default:
        break;
    }

    if (m_bSelection)
        InvertRange(old, pDoc->m_dwCaret);
    ScrollCaretIntoView();
    PlaceCaret();
    if (bShift && m_bSelection)
        OfferPrimarySelection();
}
