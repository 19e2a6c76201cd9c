// Rich Text to plain text: a single-pass scanner that keeps the main text,
// turns a few control words into bytes, decodes hexadecimal escapes and drops
// formatting and non-text groups.
#pragma once
#include "framework/types.h"

// Converts the NUL-terminated Rich Text lpszRtf. With lpOut null it only
// counts; otherwise it writes exactly the counted bytes and a NUL there.
// Returns the number of output bytes including the NUL; both runs over the
// same input return the same number.
DWORD RtfToText(LPCSTR lpszRtf, LPSTR lpOut);

// The converter over a text given in pieces, for a converter that streams.
// Begin, then each piece in order; a NUL byte (fed at the end of the text,
// or met in it) ends the conversion, and later pieces give nothing. Each
// call writes its output to lpOut (nullptr: counts only), at most n + 1
// bytes, and gives the count. The pieces' outputs in order, then a NUL, are
// what RtfToText gives. One conversion at a time: the group stack is shared.
constexpr int RTF_WORD_LIMIT = 255;
struct RtfScanState {
    enum class Step { Text, Escape, Word, Parameter, Hex, Skip };
    Step step = Step::Text;
    WORD destination = 0;
    char name[RTF_WORD_LIMIT + 1] = "";
    int nameLength = 0;
    char parameter[RTF_WORD_LIMIT + 1] = "";
    int parameterLength = 0;
    bool negative = false;
    WORD hexDigits = 0;
    WORD hexValue = 0;
    LONG skip = 0;
    bool ended = false;
};
void RtfScanBegin(RtfScanState& st);
DWORD RtfScanPiece(RtfScanState& st, const BYTE* lpPiece, DWORD n, LPSTR lpOut);

// The group stack of destinations (1024 entries, shared by all conversions,
// emptied at the start of each). A push onto a full stack is ignored; a pop
// from an empty one gives destination 0.
void PushDestination(WORD wDestination);
WORD PopDestination();
