// The wrap rule of one display line: which characters fit on it and where
// it breaks when one does not. The one home of the rule for the view's
// layout (advances from its device, over the text with its old soft breaks)
// and the companion's wrap (advances in cells, over a stream); each caller
// supplies the text and the advances, and may walk the characters that fit
// faster by itself, stopping in front of anything the rule decides.
//
// The rule, over one line: a character fits when it is the line's first or
// when the line up to its end stays within the width; spaces and TABs always
// fit; no character that starts at or past the 1024-byte mark fits, and the
// width counts only the bytes in front of the mark. After a space, a TAB or
// a wide character a line may break; a character that does not fit breaks
// the line at the last such place (a wide one, or one with no such place on
// the line, in front of itself), but never past the character that holds the
// byte at the mark. A wide character is a double-byte one, or under UTF-8 a
// grapheme cluster whose first code point is East Asian Wide or Fullwidth;
// under UTF-8 a character is a cluster (cut at the mark at a code point, as
// a word is), and a space with marks on it is one blank, so a break never
// falls inside a cluster.
#pragma once
#include <algorithm>
#include <cstddef>

#include "framework/base/types.h"

// Longest run of a display line that is measured and drawn.
constexpr DWORD LINE_MAX_BYTES = 1024;
// No break opportunity (yet) on the line.
constexpr size_t LINE_NO_BREAK = size_t(-1);

// Where the line that starts at lineStart breaks in front of the character
// at p, which does not fit (bWide: a wide one); breakAfter is just after the
// line's last break opportunity (LINE_NO_BREAK: none). charAtMark() gives
// the start of the character that holds the byte at lineStart +
// LINE_MAX_BYTES and is asked only when a break could pass it.
template <class CharAtMark>
size_t BreakInFront(size_t lineStart, size_t p, bool bWide, size_t breakAfter,
                    CharAtMark&& charAtMark) {
    if (bWide || breakAfter == LINE_NO_BREAK)
        return p;
    // The cap is lineStart + 1023 or + 1024: only a break past the mark can
    // reach it.
    if (breakAfter + 1 < lineStart + LINE_MAX_BYTES)
        return breakAfter;
    return std::min(breakAfter, size_t(charAtMark()));
}

// Walks the line that starts at lineStart from its head p (a character
// boundary at or after lineStart, with no break opportunity in front of it)
// and returns where it breaks, or LINE_NO_BREAK when the paragraph ends on
// it; p is left at the paragraph's end, or at the character that does not
// fit. Line supplies the text and the advances:
//   size_t Run(size_t p, size_t lineStart, size_t& breakAfter)
//       the caller's fast walk over characters that fit: the new head (p
//       itself when it takes no step), breakAfter set past any break
//       opportunity it passed;
//   bool Ends(size_t p)       p is the paragraph's end (an LF or the text's);
//   bool Skip(size_t p)       the byte at p is no part of the text any more
//                             (an old soft break the caller has just taken
//                             out): the walk goes on at p;
//   BYTE At(size_t p);
//   size_t Blank(size_t p, size_t lineStart, BYTE c)
//       a space or TAB at p, which always fits: its length (1; under UTF-8
//       a space's cluster, its marks with it);
//   size_t CharLength(size_t p)   1, or 2 for a double-byte character;
//                                 under UTF-8 the cluster's, cut at the mark;
//   bool Wide(size_t p, size_t len)   the character at p is a wide one;
//   bool Fits(size_t p, size_t len, size_t lineStart)
//       the line up to the end of the character at p, which starts in front
//       of the mark, stays within the width (asked of every character in
//       front of the mark, the line's first too; a caller that keeps a
//       running width adds the advance here);
//   size_t CharAtMark(size_t lineStart)   for BreakInFront.
template <class Line>
size_t NextLineBreak(Line& line, size_t lineStart, size_t& p) {
    size_t breakAfter = LINE_NO_BREAK;
    for (;;) {
        p = line.Run(p, lineStart, breakAfter);
        if (line.Ends(p))
            return LINE_NO_BREAK;
        if (line.Skip(p))
            continue;
        const BYTE c = line.At(p);
        if (c == ' ' || c == '\t') {
            p += line.Blank(p, lineStart, c);
            breakAfter = p;
            continue;
        }
        const size_t len = line.CharLength(p);
        const bool wide = line.Wide(p, len);
        const bool fits = p < lineStart + LINE_MAX_BYTES && line.Fits(p, len, lineStart);
        if (fits || p == lineStart) {
            p += len;
            if (wide)
                breakAfter = p;
            continue;
        }
        return BreakInFront(lineStart, p, wide, breakAfter,
                            [&] { return line.CharAtMark(lineStart); });
    }
}
