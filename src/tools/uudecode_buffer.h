// The UUDECODE decoder: finds the first "begin" line of a text and decodes
// the data lines after it. Pure functions over a byte block; the same code
// counts (no output) and writes, so both passes give the same count.
#pragma once
#include "framework/base/memory.h"
#include "framework/base/types.h"

// Size of the name buffer: up to 127 name bytes and a NUL.
constexpr DWORD UUDECODE_NAME_SIZE = 128;

// Phase 1: the first complete "begin <octal mode> <name>" line, started at
// offset 0 or after an LF and ended by an LF (CR bytes are passed over).
// Gives TRUE, the name (cut to 127 bytes, NUL-terminated) and the offset of
// the first byte after that LF; FALSE and an empty name when there is none.
BOOL UudecodeFindBegin(const BYTE* lpText, DWORD dwLength, LPSTR lpszName, DWORD* pdwData);

// Phase 2: decodes the data lines from offset dwStart up to the zero-length
// line, a control byte or a byte above 126 in the length position, or the end
// of the text. Writes the bytes to lpOut unless it is nullptr; gives their
// count, which never exceeds dwLength - dwStart.
DWORD UudecodeDataLines(const BYTE* lpText, DWORD dwLength, DWORD dwStart, BYTE* lpOut);

// The same two phases over a text given in pieces, one call per piece in
// order, for a decoder that streams; the results are those of the calls
// above over the whole text.
constexpr DWORD UU_FULL_LINE_BYTES = 45;
struct UudecodeBeginScan {
    int state = 0;
    DWORD nameLength = 0;
    char name[UUDECODE_NAME_SIZE] = {};
};
// TRUE once the "begin" line has ended in this piece: the name is in
// scan.name and the data starts at offset *pdwData of the piece.
BOOL UudecodeBeginStep(UudecodeBeginScan& scan, const BYTE* lpText, DWORD n, DWORD* pdwData);

struct UudecodeDataState {
    enum Step { DATA, SECOND_CHAR, SKIP_TO_LF, DONE };
    Step step = DATA;
    DWORD p = 0;  // bytes decoded so far on the current line
    DWORD k = 0;  // bytes the current line's length character promises
    BYTE x = 0, c1 = 0, c2 = 0;
    // Where the data lines stopped, as an offset in the piece of the call
    // that ended them: the byte in the length position that ended them.
    static constexpr DWORD NO_STOP = 0xFFFFFFFF;
    DWORD stop = NO_STOP;
    // Whether the last byte read before the current piece, TABs and CRs
    // passed over, was an LF (or there was none); and, once the data lines
    // have ended, whether the byte that ended them began a line. One that
    // did not follows the last group of its line: trailing blanks.
    bool afterLf = true;
    bool stopAtLineStart = true;
};
// Decodes the piece; lpOut (nullptr to count) holds at least n bytes. Gives
// the count written. st.step is DONE once the data lines have ended.
DWORD UudecodeDataStep(UudecodeDataState& st, const BYTE* lpText, DWORD n, BYTE* lpOut);
// At the end of the text: the byte of a group cut after its first
// character (0 or 1 bytes to lpOut).
DWORD UudecodeDataEnd(UudecodeDataState& st, BYTE* lpOut);

// Where phase 2 from dwStart stops: TRUE when the data lines end at a
// zero-length line (a grave accent or a space in the length position) that
// is followed by the line "end" (blanks after it allowed), as a complete
// block does; FALSE when the text ends first or another byte stops them.
// The same pass gives the decoded byte count in *pdwCount unless nullptr.
BOOL UudecodeHasEndLine(const BYTE* lpText, DWORD dwLength, DWORD dwStart,
                        DWORD* pdwCount = nullptr);

// The same test over pieces: fed from the byte that stopped the data lines
// (st.stop of the piece that ended them) to the end of the text.
// A scan for data lines that ended on blanks after the last group of a line
// (st.stopAtLineStart false) starts at TRAILING: those blanks and the line's
// LF are passed over, and the next line must be the zero-length line.
struct UudecodeEndScan {
    enum Step { STOP_BYTE, TO_LF, E, N, D, BLANKS, COMPLETE, CUT, TRAILING };
    Step step = STOP_BYTE;
};
void UudecodeEndStep(UudecodeEndScan& scan, const BYTE* lpText, DWORD n);
BOOL UudecodeEndFound(const UudecodeEndScan& scan);

// Both phases: TRUE and the decoded byte count, or FALSE when there is no
// "begin" line. lpOut (nullptr to count only) must hold the count of a
// counting run over the same text. The name buffer holds UUDECODE_NAME_SIZE
// bytes and is written in both passes.
BOOL UudecodeBuffer(const BYTE* lpText, DWORD dwLength, BYTE* lpOut, LPSTR lpszName,
                    DWORD* pdwCount);

// Counts, allocates a block of the count (1 byte when it is 0) and decodes
// into it. nullptr when there is no "begin" line or no memory.
HGLOBAL UudecodeToBlock(const BYTE* lpText, DWORD dwLength, LPSTR lpszName, DWORD* pdwCount);
