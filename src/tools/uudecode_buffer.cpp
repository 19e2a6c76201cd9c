#include "tools/uudecode_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/base/simd.h"

namespace {
constexpr BYTE TAB = '\t';
constexpr BYTE LF = '\n';
constexpr BYTE CR = '\r';
constexpr BYTE GRAVE = '`';
constexpr DWORD NAME_MAX_BYTES = UUDECODE_NAME_SIZE - 1;

// States of the "begin" line scan.
enum : int {
    BEGIN_LINE_START = 0,
    BEGIN_OTHER_LINE = 1,
    BEGIN_B = 2,
    BEGIN_BE = 3,
    BEGIN_BEG = 4,
    BEGIN_BEGI = 5,
    BEGIN_BEGIN = 6,
    BEGIN_SPACES = 7,
    BEGIN_MODE = 8,
    BEGIN_MODE_SPACES = 9,
    BEGIN_NAME = 10,
};

inline bool IsOctal(BYTE b) { return b >= '0' && b <= '7'; }

// Every byte stands for some 6-bit value: the grave accent and the space both
// give 0.
inline unsigned Val(BYTE x) { return static_cast<BYTE>(x - 32) & 63u; }

// The state after byte x (neither CR nor LF) in state s.
int NextBeginState(int s, BYTE x) {
    switch (s) {
    case BEGIN_LINE_START: return x == 'b' ? BEGIN_B : BEGIN_OTHER_LINE;
    case BEGIN_B: return x == 'e' ? BEGIN_BE : BEGIN_OTHER_LINE;
    case BEGIN_BE: return x == 'g' ? BEGIN_BEG : BEGIN_OTHER_LINE;
    case BEGIN_BEG: return x == 'i' ? BEGIN_BEGI : BEGIN_OTHER_LINE;
    case BEGIN_BEGI: return x == 'n' ? BEGIN_BEGIN : BEGIN_OTHER_LINE;
    case BEGIN_BEGIN: return x == ' ' ? BEGIN_SPACES : BEGIN_OTHER_LINE;
    case BEGIN_SPACES:
        if (x == ' ')
            return BEGIN_SPACES;
        return IsOctal(x) ? BEGIN_MODE : BEGIN_OTHER_LINE;
    case BEGIN_MODE:
        if (IsOctal(x))
            return BEGIN_MODE;
        return x == ' ' ? BEGIN_MODE_SPACES : BEGIN_OTHER_LINE;
    case BEGIN_MODE_SPACES: return x == ' ' ? BEGIN_MODE_SPACES : BEGIN_NAME;
    case BEGIN_NAME: return BEGIN_NAME;
    default: return BEGIN_OTHER_LINE;
    }
}
}  // namespace

BOOL UudecodeBeginStep(UudecodeBeginScan& scan, const BYTE* lpText, DWORD n, DWORD* pdwData) {
    int state = scan.state;
    DWORD nameLength = scan.nameLength;
    for (DWORD i = 0; i < n; ++i) {
        const BYTE x = lpText[i];
        if (x == CR)
            continue;
        if (x == LF) {
            if (state == BEGIN_NAME) {
                scan.name[nameLength] = '\0';
                scan.state = state;
                scan.nameLength = nameLength;
                *pdwData = i + 1;
                return TRUE;
            }
            state = BEGIN_LINE_START;
            continue;
        }
        const int next = NextBeginState(state, x);
        if (next == BEGIN_NAME) {
            if (state != BEGIN_NAME)
                nameLength = 0;
            if (nameLength < NAME_MAX_BYTES)
                scan.name[nameLength++] = static_cast<char>(x);
        }
        state = next;
    }
    scan.state = state;
    scan.nameLength = nameLength;
    return FALSE;
}

BOOL UudecodeFindBegin(const BYTE* lpText, DWORD dwLength, LPSTR lpszName, DWORD* pdwData) {
    UudecodeBeginScan scan;
    if (UudecodeBeginStep(scan, lpText, dwLength, pdwData)) {
        std::memcpy(lpszName, scan.name, scan.nameLength + 1);
        return TRUE;
    }
    lpszName[0] = '\0';
    return FALSE;
}

namespace {
// A full data line ("M", 60 characters that are not TAB, CR or LF): its 15
// groups decode as they stand, four characters to three bytes.
constexpr DWORD FULL_LINE_CHARS = 60;

bool IsPassedOver(BYTE x) { return x == TAB || x == CR || x == LF; }

// Whether the bytes before offset at, TABs and CRs passed over, end in an
// LF; bBefore when they are all passed over.
bool AfterLf(const BYTE* p, DWORD at, bool bBefore) {
    while (at > 0) {
        const BYTE b = p[--at];
        if (b != TAB && b != CR)
            return b == LF;
    }
    return bBefore;
}

bool IsFullLine(const BYTE* s) {
    // Data characters are 32 and above: eight bytes at a time, a line with
    // no byte below 14 holds no TAB, CR or LF (a word has a byte below 14
    // when (w - 0x0E..) & ~w & 0x80.. is not zero).
    constexpr std::uint64_t ONES = 0x0101010101010101u, HIGHS = 0x8080808080808080u;
    std::uint64_t low = 0;
    for (DWORD j = 0; j < FULL_LINE_CHARS; j += 8) {
        std::uint64_t w;
        std::memcpy(&w, s + std::min<DWORD>(j, FULL_LINE_CHARS - 8), 8);
        low |= (w - 14 * ONES) & ~w & HIGHS;
    }
    if (!low)
        return true;
    for (DWORD j = 0; j < FULL_LINE_CHARS; ++j)
        if (IsPassedOver(s[j]))
            return false;
    return true;
}

// A character's value is (x - 32) & 63, which is (x ^ 32) & 63: no borrow
// crosses from one byte into the next, so the eight characters of a word
// give their values at once. Two groups of four decode together, their 24
// bits each put in front of the other's and stored as one word whose last
// two bytes the next store writes over.
#ifdef VELLORA_SSSE3
// The 24 bits of each group of four characters in v, high byte first, in
// bytes 0 to 11: values (x ^ 32) & 63, then a << 6 | b in 16 bits and those
// two pairs into 24 bits.
__attribute__((target("ssse3"))) inline __m128i GroupBitsSsse3(__m128i c, __m128i order) {
    const __m128i v = _mm_and_si128(_mm_xor_si128(c, _mm_set1_epi8(32)), _mm_set1_epi8(63));
    const __m128i ab = _mm_maddubs_epi16(v, _mm_set1_epi32(0x01400140));
    const __m128i abcd = _mm_madd_epi16(ab, _mm_set1_epi32(0x00011000));
    return _mm_shuffle_epi8(abcd, order);
}

// From the start of a line, every full data line in a row with byte
// shuffles, sixteen characters to twelve bytes at a time, the TAB, CR and
// LF bytes between them passed over as the byte loop passes them: gives the
// bytes taken, and the bytes written (out nullptr: counted only) in
// *pWritten. It stops before a line that is not "M" and 60 characters of 14
// and above (no TAB, CR or LF) whole in the text; the byte loop takes that
// one. Never reads or writes past the line it takes.
__attribute__((target("ssse3"))) DWORD FullLinesSsse3(const BYTE* s, DWORD n, BYTE* out,
                                                      DWORD* pWritten) {
    const __m128i fourteen = _mm_set1_epi8(14);
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    // The last twelve characters are loaded with the four before them.
    const __m128i lastOrder = _mm_setr_epi8(6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, -1, -1, -1);
    DWORD i = 0, written = 0;
    for (;;) {
        while (i < n && IsPassedOver(s[i]))
            ++i;
        if (n - i < 1 + FULL_LINE_CHARS || s[i] != 'M')
            break;
        const __m128i* line = reinterpret_cast<const __m128i*>(s + i + 1);
        const __m128i c0 = _mm_loadu_si128(line);
        const __m128i c1 = _mm_loadu_si128(line + 1);
        const __m128i c2 = _mm_loadu_si128(line + 2);
        const __m128i c3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 1 + 44));
        // 14 - x, saturated, is not zero for a byte below 14.
        const __m128i low = _mm_or_si128(
            _mm_or_si128(_mm_subs_epu8(fourteen, c0), _mm_subs_epu8(fourteen, c1)),
            _mm_or_si128(_mm_subs_epu8(fourteen, c2), _mm_subs_epu8(fourteen, c3)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(low, _mm_setzero_si128())) != 0xFFFF)
            break;
        if (out) {
            // Each store of twelve bytes reaches four past them, which the
            // next one replaces; the last nine go as eight and one.
            BYTE* o = out + written;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), GroupBitsSsse3(c0, order));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 12), GroupBitsSsse3(c1, order));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 24), GroupBitsSsse3(c2, order));
            const __m128i last = GroupBitsSsse3(c3, lastOrder);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o + 36), last);
            o[44] = static_cast<BYTE>(_mm_extract_epi16(last, 4));
        }
        written += UU_FULL_LINE_BYTES;
        i += 1 + FULL_LINE_CHARS;
    }
    *pWritten = written;
    return i;
}
#endif

void DecodeFullLine(const BYTE* s, BYTE* out) {
    constexpr std::uint64_t SPACES = 0x2020202020202020u, SIXES = 0x3F3F3F3F3F3F3F3Fu;
    constexpr std::uint64_t EVEN = 0x003F003F003F003Fu;
    // Groups 0 to 13 two at a time; each store reaches two bytes past its
    // six, which the next group's bytes then replace.
    for (DWORD g = 0; g < 14; g += 2, s += 8, out += 6) {
        std::uint64_t w;
        std::memcpy(&w, s, 8);
        const std::uint64_t v = (w ^ SPACES) & SIXES;
        // 16-bit lanes of 12 bits: first character << 6 | second.
        const std::uint64_t t = (v & EVEN) << 6 | ((v >> 8) & EVEN);
        const std::uint64_t x0 = (t & 0xFFF) << 12 | ((t >> 16) & 0xFFF);
        const std::uint64_t x1 = ((t >> 32) & 0xFFF) << 12 | (t >> 48);
        // The 48 bits in the order they are written: x0's three bytes first.
        const std::uint64_t y = __builtin_bswap64((x0 << 24 | x1) << 16);
        std::memcpy(out, &y, 8);
    }
    const unsigned v = Val(s[0]) << 18 | Val(s[1]) << 12 | Val(s[2]) << 6 | Val(s[3]);
    out[0] = static_cast<BYTE>(v >> 16);
    out[1] = static_cast<BYTE>(v >> 8);
    out[2] = static_cast<BYTE>(v);
}
}  // namespace

DWORD UudecodeDataStep(UudecodeDataState& st, const BYTE* lpText, DWORD n, BYTE* lpOut) {
#ifdef VELLORA_SSSE3
    const bool simd = CpuHasSsse3();
#endif
    DWORD total = 0;
    DWORD i = 0;
    auto put = [&](BYTE b) {
        if (lpOut)
            lpOut[total] = b;
        ++total;
        ++st.p;
        // A line that ends inside a group: the rest of its last group and
        // anything else up to its LF are not data.
        if (st.p == st.k && st.p % 3 != 0)
            st.step = UudecodeDataState::SKIP_TO_LF;
    };
    struct KeepAfterLf {
        UudecodeDataState& st;
        const BYTE* p;
        DWORD n;
        ~KeepAfterLf() {
            if (st.step != UudecodeDataState::DONE)
                st.afterLf = AfterLf(p, n, st.afterLf);
        }
    } keep{st, lpText, n};
    while (i < n && st.step != UudecodeDataState::DONE) {
#ifdef VELLORA_SSSE3
        if (simd && st.step == UudecodeDataState::DATA && st.p == st.k) {
            DWORD written = 0;
            i += FullLinesSsse3(lpText + i, n - i, lpOut ? lpOut + total : nullptr, &written);
            if (written) {
                total += written;
                st.k = st.p = UU_FULL_LINE_BYTES;
            }
            if (i == n)
                break;
        }
#endif
        if (st.step == UudecodeDataState::SKIP_TO_LF) {
            while (i < n && lpText[i] != LF)
                ++i;
            if (i < n)
                st.step = UudecodeDataState::DATA;
            continue;
        }
        if (st.step == UudecodeDataState::SECOND_CHAR) {
            // The second character of a group is taken as it stands, even a
            // line break.
            st.c1 = lpText[i++];
            st.step = UudecodeDataState::DATA;
            put(static_cast<BYTE>((Val(st.x) << 2) | (Val(st.c1) >> 4)));
            continue;
        }
        const BYTE x = lpText[i++];
        if (IsPassedOver(x))
            continue;
        if (st.p == st.k) {
            if (x == GRAVE || x <= 32 || x > 126) {
                st.step = UudecodeDataState::DONE;
                st.stop = i - 1;
                st.stopAtLineStart = AfterLf(lpText, i - 1, st.afterLf);
                break;
            }
            if (x == 'M' && n - i >= FULL_LINE_CHARS && IsFullLine(lpText + i)) {
                if (lpOut)
                    DecodeFullLine(lpText + i, lpOut + total);
                total += UU_FULL_LINE_BYTES;
                st.k = st.p = UU_FULL_LINE_BYTES;
                i += FULL_LINE_CHARS;
                continue;
            }
            st.k = x - 32u;
            st.p = 0;
            continue;
        }
        switch (st.p % 3) {
        case 0:
            st.x = x;
            st.step = UudecodeDataState::SECOND_CHAR;
            break;
        case 1:
            st.c2 = x;
            put(static_cast<BYTE>(((Val(st.c1) & 15) << 4) | (Val(st.c2) >> 2)));
            break;
        default:
            put(static_cast<BYTE>(((Val(st.c2) & 3) << 6) | Val(x)));
            break;
        }
    }
    return total;
}

DWORD UudecodeDataEnd(UudecodeDataState& st, BYTE* lpOut) {
    if (st.step != UudecodeDataState::SECOND_CHAR)
        return 0;
    // The text ended after a group's first character: the second is taken
    // as a NUL byte.
    st.c1 = 0;
    st.step = UudecodeDataState::DONE;
    if (lpOut)
        lpOut[0] = static_cast<BYTE>((Val(st.x) << 2) | (Val(st.c1) >> 4));
    return 1;
}

DWORD UudecodeDataLines(const BYTE* lpText, DWORD dwLength, DWORD dwStart, BYTE* lpOut) {
    UudecodeDataState st;
    if (dwStart >= dwLength)
        return 0;
    DWORD total = UudecodeDataStep(st, lpText + dwStart, dwLength - dwStart, lpOut);
    return total + UudecodeDataEnd(st, lpOut ? lpOut + total : nullptr);
}

void UudecodeEndStep(UudecodeEndScan& scan, const BYTE* lpText, DWORD n) {
    using S = UudecodeEndScan;
    for (DWORD i = 0; i < n && scan.step != S::COMPLETE && scan.step != S::CUT; ++i) {
        const BYTE x = lpText[i];
        switch (scan.step) {
        case S::STOP_BYTE: scan.step = x == GRAVE || x == ' ' ? S::TO_LF : S::CUT; break;
        case S::TRAILING:
            if (x == LF)
                scan.step = S::STOP_BYTE;
            else if (x != ' ' && x != TAB && x != CR)
                scan.step = S::CUT;
            break;
        case S::TO_LF:
            if (x == LF)
                scan.step = S::E;
            break;
        case S::E: scan.step = x == 'e' ? S::N : S::CUT; break;
        case S::N: scan.step = x == 'n' ? S::D : S::CUT; break;
        case S::D: scan.step = x == 'd' ? S::BLANKS : S::CUT; break;
        case S::BLANKS:
            if (x == LF)
                scan.step = S::COMPLETE;
            else if (x != ' ' && x != TAB && x != CR)
                scan.step = S::CUT;
            break;
        default: break;
        }
    }
}

BOOL UudecodeEndFound(const UudecodeEndScan& scan) {
    // The text may end right after "end" and its blanks.
    return scan.step == UudecodeEndScan::COMPLETE || scan.step == UudecodeEndScan::BLANKS;
}

BOOL UudecodeHasEndLine(const BYTE* lpText, DWORD dwLength, DWORD dwStart, DWORD* pdwCount) {
    UudecodeDataState st;
    DWORD count = 0;
    if (dwStart < dwLength) {
        count = UudecodeDataStep(st, lpText + dwStart, dwLength - dwStart, nullptr);
        count += UudecodeDataEnd(st, nullptr);
    }
    if (pdwCount)
        *pdwCount = count;
    if (st.stop == UudecodeDataState::NO_STOP)
        return FALSE;
    UudecodeEndScan scan;
    if (!st.stopAtLineStart)
        scan.step = UudecodeEndScan::TRAILING;
    const DWORD stop = dwStart + st.stop;
    UudecodeEndStep(scan, lpText + stop, dwLength - stop);
    return UudecodeEndFound(scan);
}

BOOL UudecodeBuffer(const BYTE* lpText, DWORD dwLength, BYTE* lpOut, LPSTR lpszName,
                    DWORD* pdwCount) {
    DWORD start = 0;
    if (!UudecodeFindBegin(lpText, dwLength, lpszName, &start))
        return FALSE;
    *pdwCount = UudecodeDataLines(lpText, dwLength, start, lpOut);
    return TRUE;
}

HGLOBAL UudecodeToBlock(const BYTE* lpText, DWORD dwLength, LPSTR lpszName, DWORD* pdwCount) {
    DWORD count = 0;
    if (!UudecodeBuffer(lpText, dwLength, nullptr, lpszName, &count))
        return nullptr;
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, count ? count : 1);
    if (!hBlock)
        return nullptr;
    DWORD written = 0;
    UudecodeBuffer(lpText, dwLength, GlobalLock(hBlock), lpszName, &written);
    GlobalUnlock(hBlock);
    *pdwCount = written;
    return hBlock;
}
