// Rich Text to plain text: a single-pass scanner that keeps the main text,
// turns a few control words into bytes, decodes hexadecimal escapes, writes
// \uN characters in the document's encoding and drops formatting and
// non-text groups.
#pragma once
#include <string>
#include <memory>

#include "framework/base/types.h"
#include "framework/text/dbcs.h"

// Converts the NUL-terminated Rich Text lpszRtf. With lpOut null it only
// counts; otherwise it writes exactly the counted bytes and a NUL there.
// Returns the number of output bytes including the NUL; both runs over the
// same input return the same number. A \uN character of the main text goes
// out in nEncoding's table, as typed text does, and replaces its
// fallback; one the encoding has no form for leaves the fallback in place.
// With pUnwritable, each \u character the encoding has no form for is
// appended to it, as often as it comes (up to a million), so that a paste
// can name them before anything changes.
DWORD RtfToText(LPCSTR lpszRtf, LPSTR lpOut, int nEncoding = ENC_LATIN1, std::u32string* pUnwritable = nullptr);

// The same conversion over a text given in pieces, for a converter that
// streams: Convert each piece in order, then End. The outputs in order are
// what RtfToText writes before its NUL, a NUL of the text included (after
// a NUL in the input, later pieces give nothing). A piece of n bytes gives
// at most 2 n + 64. One conversion at a time: the group stack is shared.
class CRtfStream {
public:
    explicit CRtfStream(int nEncoding = ENC_LATIN1);
    ~CRtfStream();
    CRtfStream(const CRtfStream&) = delete;
    CRtfStream& operator=(const CRtfStream&) = delete;

    DWORD Convert(const BYTE* lpPiece, DWORD n, LPSTR lpOut);
    DWORD End(LPSTR lpOut);
    // From now on each \u character the encoding has no form for is
    // appended to *pUnwritable, as RtfToText's pUnwritable gets them.
    void CollectUnwritable(std::u32string* pUnwritable);

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// The group stack of destinations (1024 entries, shared by all conversions,
// emptied at the start of each). A push onto a full stack is ignored; a pop
// from an empty one gives destination 0.
void PushDestination(WORD wDestination);
WORD PopDestination();
