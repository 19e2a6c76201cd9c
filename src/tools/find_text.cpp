/*
 * Searches and rewrites text by stepping over whole characters, one or two bytes long, using byte
 * offsets throughout. FindForward tries MatchAt at character starts; FindBackward and
 * ReplaceAllMatches both loop over FindForward, so a single comparison decides what counts as a
 * match. Nothing is kept between calls, and a start offset inside a pair would misalign the walk.
 * EncodeTypedText turns typed text into bytes of the chosen encoding.
 */
#include "tools/find_text.h"

#include <cstring>

#include "framework/text/dbcs.h"
#include "framework/text/text_decoder.h"

namespace {

constexpr BYTE CH_CR = 13;

BYTE FoldAscii(BYTE b) { return (b >= 'a' && b <= 'z') ? BYTE(b - 'a' + 'A') : b; }

// The length of the text character (or soft break) at dwPos.
DWORD UnitAt(const BYTE* lpText, DWORD dwLength, DWORD dwPos, int nEncoding) {
    if (lpText[dwPos] == CH_CR)
        return 1;
    return DWORD(DbcsUnitLength(nEncoding, lpText, dwPos, dwLength));
}

}  // namespace

bool MatchAt(const BYTE* lpText, DWORD dwLength, DWORD dwPos, const CFindPattern& p, DWORD& dwEnd) {
    // A CR must be refused here, because the loop below would skip it and let a match begin on a
    // break.
    if (p.bytes.empty() || dwPos >= dwLength || lpText[dwPos] == CH_CR)
        return false;
    const auto* pat = reinterpret_cast<const BYTE*>(p.bytes.data());
    const std::size_t n = p.bytes.size();
    DWORD i = dwPos;
    std::size_t k = 0;
    while (k < n) {
        // Skipping happens only while pattern bytes remain, so a CR behind the last matched
        // character stays outside: "ab" against a, CR, b, CR gives dwEnd 3.
        while (i < dwLength && lpText[i] == CH_CR)
            ++i;
        if (i >= dwLength)
            return false;
        const DWORD len = UnitAt(lpText, dwLength, i, p.nEncoding);
        // This also keeps pat[k + 1] below inside the pattern.
        if (k + len > n)
            return false;  // the pattern would end inside this character
        if (len == 1) {
            BYTE a = lpText[i], b = pat[k];
            if (a != b && (p.bMatchCase || FoldAscii(a) != FoldAscii(b)))
                return false;
        } else if (lpText[i] != pat[k] || lpText[i + 1] != pat[k + 1]) {
            return false;
        }
        i += len;
        k += len;
    }
    dwEnd = i;
    return true;
}

bool FindForward(const BYTE* lpText, DWORD dwLength, DWORD dwFrom, DWORD dwTo,
                 const CFindPattern& p, DWORD& dwStart, DWORD& dwEnd) {
    if (dwTo > dwLength)
        dwTo = dwLength;
    const BYTE first = p.bytes.empty() ? 0 : BYTE(p.bytes[0]);
    const BYTE firstFolded = p.bMatchCase ? first : FoldAscii(first);
    for (DWORD i = dwFrom; i < dwTo;) {
        // The first byte is compared here so that the walk stays cheap; a
        // byte below 0x80 is always a character of its own.
        const BYTE b = lpText[i];
        // dwTo limits only where a match starts; MatchAt gets dwLength, so the end may lie beyond
        // dwTo.
        if ((b == first || (!p.bMatchCase && FoldAscii(b) == firstFolded)) &&
            MatchAt(lpText, dwLength, i, p, dwEnd)) {
            dwStart = i;
            return true;
        }
        i += b < 0x80 ? 1 : UnitAt(lpText, dwLength, i, p.nEncoding);
    }
    return false;
}

bool FindBackward(const BYTE* lpText, DWORD dwLength, DWORD dwFrom, DWORD dwBefore,
                  const CFindPattern& p, DWORD& dwStart, DWORD& dwEnd) {
    bool bFound = false;
    DWORD s, e;
    for (DWORD from = dwFrom; FindForward(lpText, dwLength, from, dwBefore, p, s, e);) {
        if (e <= dwBefore) {
            dwStart = s;
            dwEnd = e;
            bFound = true;
        }
        // Advancing one character instead of to e finds overlapping matches: "aa" in "aaa" gives
        // 1, not 0.
        from = s + UnitAt(lpText, dwLength, s, p.nEncoding);
    }
    return bFound;
}

DWORD ReplaceAllMatches(const BYTE* lpText, DWORD dwLength, const CFindPattern& p,
                        std::string_view replacement, BYTE* lpOut, std::uint64_t& qwOutLength,
                        DWORD& dwCaret) {
    DWORD dwCount = 0;
    std::uint64_t out = 0;
    DWORD dwNewCaret = 0;
    bool bCaretPlaced = false;
    DWORD i = 0;
    DWORD s, e;
    while (i < dwLength) {
        // Without a further match, the tail is handled as one last run up to dwLength.
        if (!FindForward(lpText, dwLength, i, dwLength, p, s, e))
            s = e = dwLength;
        // The bytes up to the match, as they are.
        if (lpOut)
            std::memcpy(lpOut + out, lpText + i, s - i);
        // An unplaced caret is never before i. Replacing "ab" by "xyz" in "abcab", caret 3 gives 3
        // + (3 - 2) = 4.
        if (!bCaretPlaced && dwCaret <= s) {
            dwNewCaret = DWORD(out + (dwCaret - i));
            bCaretPlaced = true;
        }
        out += s - i;
        if (s == dwLength)
            break;
        if (lpOut)
            std::memcpy(lpOut + out, replacement.data(), replacement.size());
        out += replacement.size();
        if (!bCaretPlaced && dwCaret < e) {
            dwNewCaret = DWORD(out);
            bCaretPlaced = true;
        }
        ++dwCount;
        i = e;
    }
    // Reached when the caret stood at the end behind a final match, or the text is empty.
    if (!bCaretPlaced)
        dwNewCaret = DWORD(out);
    qwOutLength = out;
    // Counting leaves the caret alone, so the writing pass still receives the old offset.
    if (lpOut)
        dwCaret = dwNewCaret;
    return dwCount;
}

std::string EncodeTypedText(std::string_view utf8, int nEncoding) {
    std::u32string cps;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = BYTE(utf8[i]);
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + std::size_t(n) > utf8.size()) {
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: E2 82 AC has n = 3, starts with 2 and ends as
        // 0x20AC.
        char32_t c = n == 1 ? b : char32_t(b & (0x7F >> n));
        bool bValid = true;
        for (int k = 1; k < n; ++k) {
            const auto t = BYTE(utf8[i + std::size_t(k)]);
            bValid = bValid && (t >> 6) == 2;
            c = (c << 6) | (t & 0x3F);
        }
        // After a bad sequence only the lead byte is dropped, so C3 41 still yields "A".
        i += bValid ? std::size_t(n) : 1;
        if (bValid)
            cps.push_back(c);
    }
    return GetTextDecoder(nEncoding).Encode(cps);
}
