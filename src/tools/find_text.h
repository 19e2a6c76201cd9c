// Find and Replace on the document's bytes. The pattern is bytes of the
// document's encoding (typed text converted as typing converts it). A match
// starts and ends on character boundaries: the text is walked character by
// character from a known boundary with the pairing rule, and the pattern is
// compared one whole text character at a time, so a trail byte never starts
// a match and a pair is never split at either end. Soft breaks (CR) are
// invisible: they are skipped between characters and never begin a match.
// Without bMatchCase, ASCII letters match either case; every other byte,
// and both bytes of a pair, match exactly.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/base/types.h"

struct CFindPattern {
    std::string_view bytes;  // not empty
    int nEncoding;
    bool bMatchCase;
};

// A match of p starting at dwPos (a character start); its end (behind the
// last matched character) in dwEnd.
bool MatchAt(const BYTE* lpText, DWORD dwLength, DWORD dwPos, const CFindPattern& p, DWORD& dwEnd);

// The first match starting at a character start in [dwFrom, dwTo); dwFrom
// is a character start. FALSE when there is none.
bool FindForward(const BYTE* lpText, DWORD dwLength, DWORD dwFrom, DWORD dwTo,
                 const CFindPattern& p, DWORD& dwStart, DWORD& dwEnd);

// The match that ends at or before dwBefore and starts last, at or after
// dwFrom (a character start): what Find Previous selects before the
// selection. Walks forward from dwFrom, since character starts can only be
// known from a boundary before them.
bool FindBackward(const BYTE* lpText, DWORD dwLength, DWORD dwFrom, DWORD dwBefore,
                  const CFindPattern& p, DWORD& dwStart, DWORD& dwEnd);

// Replace All in one pass over the text. With lpOut null, counts: the
// length of the result in dwOutLength and the number of matches. Otherwise
// writes the result (lpOut holds dwOutLength bytes, as the counting pass
// gave) and maps dwCaret, a character start of the old text, to its place in
// the new text (behind a replacement when it was inside a match). Soft
// breaks inside a match go with it; the others stay, for the re-wrap.
DWORD ReplaceAllMatches(const BYTE* lpText, DWORD dwLength, const CFindPattern& p,
                        std::string_view replacement, BYTE* lpOut, std::uint64_t& qwOutLength,
                        DWORD& dwCaret);

// Text typed in a dialog (UTF-8) as bytes of the encoding, converted as
// typed text is converted for the view; invalid UTF-8 sequences are dropped.
std::string EncodeTypedText(std::string_view utf8, int nEncoding);
