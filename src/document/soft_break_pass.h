// The soft-break edits of the wrap layout: a pass over the text that takes
// out and puts in soft breaks (CR bytes) while keeping the length, the line
// count, the caret, its line and a selection anchor on their bytes, and that
// stays linear over a whole text.
//
// The rule is stated as a walk that removes each old soft break by moving
// the rest of the text down one byte and inserts each new one by moving it
// up, which costs the length of the text for every break. The pass makes the
// same walk over one representation of the text that moves each byte a
// bounded number of times:
//
//   B[0, F)    text laid out and moved to its place
//   B[F, r)    spare room
//   B[r, E)    the rest, unchanged
//
// so the text the rule sees is B[0, F) followed by B[r, E), and its length
// m_dwLength is F + E - r at every step. Bytes the walk passes are moved down
// only when something is written, then all at once. Removing a CR skips it
// (r + 1); inserting a CR at b puts it at F = b; the spare room stays in
// front of the rest. When the room runs out, the rest moves up once into
// room that grows with the rest; End closes the room again and gives the
// block the capacity the one-byte-at-a-time rule would have left (its
// 512-byte steps from the capacity at Begin up to the longest the text got).
//
// Each break is reported to the text's observers as a Layout change of one
// CR, at its offset in the text as the rule sees it, the whole pass as one
// group.
#pragma once
#include "document/vellora_doc.h"

class CSoftBreakPass {
public:
    // pdwAnchor: a selection anchor to keep in step (may be nullptr).
    CSoftBreakPass(CVelloraDoc* pDoc, DWORD* pdwAnchor) : m_pDoc(pDoc), m_pdwAnchor(pdwAnchor) {}
    ~CSoftBreakPass() { End(); }
    CSoftBreakPass(const CSoftBreakPass&) = delete;
    CSoftBreakPass& operator=(const CSoftBreakPass&) = delete;

    // Holds the text; false when there is none to hold.
    bool Begin();
    // Closes the spare room, trims the capacity and releases the text.
    void End();

    DWORD Length() const { return m_pDoc->m_dwLength; }
    BYTE At(DWORD pos) const { return pos < m_F ? m_pText[pos] : m_pText[m_r + (pos - m_F)]; }
    // The first offset whose byte may still move (bytes in front of it are
    // in their place).
    DWORD Placed() const { return m_F; }
    // For pos >= Placed(): the address of the byte at pos; the bytes up to
    // the end of the text follow it without a gap, dwAvail of them.
    const BYTE* RestAt(DWORD pos, DWORD& dwAvail) const {
        dwAvail = m_E - m_r - (pos - m_F);
        return m_pText + m_r + (pos - m_F);
    }

    // Removes the CR at pos >= Placed().
    void RemoveBreak(DWORD pos);
    // Spare room for one more byte; false when the text cannot grow (the
    // size limit, or no memory), and then nothing changed.
    bool Room();
    // Inserts a CR at b; needs Room() first.
    void InsertBreak(DWORD b);

private:
    // Moves the bytes up to the offset `to` (>= F) to their place.
    void Advance(DWORD to);

    CVelloraDoc* m_pDoc;
    DWORD* m_pdwAnchor;
    BYTE* m_pText = nullptr;
    bool m_bHeld = false;
    DWORD m_F = 0, m_r = 0, m_E = 0;
    // The capacity at Begin and the most bytes the text has needed since.
    DWORD m_dwStartCapacity = 0;
    DWORD m_dwPeak = 0;
};
