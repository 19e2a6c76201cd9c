#include "tools/uuencode_buffer.h"

#include <cstring>

#include "res/banner.h"
#include "framework/base/simd.h"

namespace {
constexpr char kBannerHead[] =
    "\n"
    "\n"
    "This document was UUENCODED with CJK Vellora for Windows.\n"
    "To UUDECODE and view it, order CJK Vellora from:\n"
    "\n";
// After the contact block: the blank line in front of "begin".
constexpr char kBannerTail[] = "\n";
constexpr char kBegin[] = "begin 600 ";
// The zero-length line, then "end".
constexpr char kEnd[] = "`\nend\n";

constexpr BYTE GRAVE = '`';

DWORD Len(const char* s) { return static_cast<DWORD>(std::strlen(s)); }

// Value 0 becomes the grave accent so that data lines hold no spaces.
inline BYTE Enc(unsigned v) { return v ? static_cast<BYTE>(32 + v) : GRAVE; }

BYTE* Put(BYTE* p, const char* s, DWORD n) {
    std::memcpy(p, s, n);
    return p + n;
}

// The two characters of every 12-bit value, so that a 3-byte group is
// encoded with two look-ups.
struct CharPairTable {
    char chars[4096][2];
};

#ifdef VELLORA_SSSE3
// Twelve bytes (four groups) at s to their sixteen characters at p, with
// byte shuffles: each group's 24 bits are spread into four bytes of 6 bits
// in the order they are written, and value 0 becomes the grave accent.
// Reads sixteen bytes at s.
__attribute__((target("ssse3"))) inline void EncodeFourGroups(const BYTE* s, BYTE* p) {
    __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    in = _mm_shuffle_epi8(in, _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1));
    // In each 32-bit lane the group's bytes b1 b0 b2 b1 (low to high): two
    // multiplies put the four 6-bit values into the lane's four bytes.
    const __m128i t0 = _mm_and_si128(in, _mm_set1_epi32(0x0fc0fc00));
    const __m128i t1 = _mm_mulhi_epu16(t0, _mm_set1_epi32(0x04000040));
    const __m128i t2 = _mm_and_si128(in, _mm_set1_epi32(0x003f03f0));
    const __m128i t3 = _mm_mullo_epi16(t2, _mm_set1_epi32(0x01000010));
    const __m128i v = _mm_or_si128(t1, t3);
    const __m128i zero = _mm_cmpeq_epi8(v, _mm_setzero_si128());
    const __m128i c = _mm_add_epi8(_mm_add_epi8(v, _mm_set1_epi8(32)),
                                   _mm_and_si128(zero, _mm_set1_epi8(GRAVE - 32)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), c);
}

// The first `lines` full lines of 45 bytes at s, each but the last followed
// by another full line: a line's last three groups go with three bytes of
// the next line, whose first three characters the next line then writes
// over. Gives the end of what it wrote; the last line is left to the
// caller.
__attribute__((target("ssse3"))) BYTE* EncodeFullLines(BYTE* p, const BYTE* s, DWORD lines) {
    for (DWORD k = 0; k + 1 < lines; ++k, s += UU_LINE_BYTES, p += 62) {
        p[0] = 'M';
        EncodeFourGroups(s, p + 1);
        EncodeFourGroups(s + 12, p + 17);
        EncodeFourGroups(s + 24, p + 33);
        EncodeFourGroups(s + 36, p + 49);
        p[61] = '\n';
    }
    return p;
}
#endif

const CharPairTable& CharPairs() {
    static const CharPairTable table = [] {
        CharPairTable t{};
        for (unsigned v = 0; v < 4096; ++v) {
            t.chars[v][0] = static_cast<char>(Enc(v >> 6));
            t.chars[v][1] = static_cast<char>(Enc(v & 63));
        }
        return t;
    }();
    return table;
}
}  // namespace

DWORD UuencodeBannerLength() {
    return Len(kBannerHead) + Len(BannerContactText()) + Len(kBannerTail);
}

BOOL UuencodeLength(DWORD n, DWORD dwNameLength, DWORD* pdwLength) {
    // Worked in 64 bits so that a run near 4 GB is refused rather than given
    // a block that wrapped round to a small size.
    const std::uint64_t r = n % UU_LINE_BYTES;
    const std::uint64_t e = r ? 4 * ((r - 1) / 3) + 6 : 0;
    const std::uint64_t len = std::uint64_t{UuencodeBannerLength()} + Len(kBegin) + dwNameLength + 1 +
                              62 * std::uint64_t{n / UU_LINE_BYTES} + e + UuencodeTailLength();
    if (len > 0xFFFFFFFFu)
        return FALSE;
    *pdwLength = static_cast<DWORD>(len);
    return TRUE;
}

DWORD UuencodeHeadLength(DWORD dwNameLength) {
    return UuencodeBannerLength() + Len(kBegin) + dwNameLength + 1;
}

BYTE* UuencodeHead(BYTE* p, LPCSTR lpszName) {
    p = Put(p, kBannerHead, Len(kBannerHead));
    p = Put(p, BannerContactText(), Len(BannerContactText()));
    p = Put(p, kBannerTail, Len(kBannerTail));
    p = Put(p, kBegin, Len(kBegin));
    p = Put(p, lpszName, Len(lpszName));
    *p++ = '\n';
    return p;
}

DWORD UuencodeLinesLength(DWORD n) {
    const DWORD r = n % UU_LINE_BYTES;
    return 62 * (n / UU_LINE_BYTES) + (r ? 4 * ((r - 1) / 3) + 6 : 0);
}

BYTE* UuencodeLines(BYTE* p, const BYTE* lpData, DWORD n) {
    const CharPairTable& pairs = CharPairs();
    DWORD i = 0;
#ifdef VELLORA_SSSE3
    if (CpuHasSsse3()) {
        const DWORD lines = n / UU_LINE_BYTES;
        p = EncodeFullLines(p, lpData, lines);
        i = lines > 1 ? (lines - 1) * UU_LINE_BYTES : 0;
    }
#endif
    // Whole lines of UU_LINE_BYTES, each of whole 3-byte groups; only the last
    // line can end in a group of 1 or 2 bytes, padded with graves.
    for (; i < n;) {
        const DWORD left = n - i;
        const DWORD lineBytes = left < UU_LINE_BYTES ? left : UU_LINE_BYTES;
        *p++ = static_cast<BYTE>(32 + lineBytes);
        const BYTE* s = lpData + i;
        const BYTE* const groupsEnd = s + lineBytes / 3 * 3;
        for (; s != groupsEnd; s += 3) {
            // 24 bits, four characters: two look-ups of 12 bits each.
            const unsigned v = unsigned(s[0]) << 16 | unsigned(s[1]) << 8 | s[2];
            std::memcpy(p, pairs.chars[v >> 12], 2);
            std::memcpy(p + 2, pairs.chars[v & 4095], 2);
            p += 4;
        }
        switch (lineBytes % 3) {
        case 1:
            *p++ = Enc(s[0] >> 2);
            *p++ = Enc((s[0] & 3u) << 4);
            *p++ = GRAVE;
            *p++ = GRAVE;
            break;
        case 2:
            *p++ = Enc(s[0] >> 2);
            *p++ = Enc(((s[0] & 3u) << 4) | (s[1] >> 4));
            *p++ = Enc((s[1] & 15u) << 2);
            *p++ = GRAVE;
            break;
        default:
            break;
        }
        *p++ = '\n';
        i += lineBytes;
    }
    return p;
}

DWORD UuencodeTailLength() { return Len(kEnd); }

BYTE* UuencodeTail(BYTE* p) { return Put(p, kEnd, Len(kEnd)); }

HGLOBAL UuencodeBuffer(const BYTE* lpData, DWORD n, LPCSTR lpszName, DWORD* pdwLength) {
    DWORD length = 0;
    if (!UuencodeLength(n, Len(lpszName), &length))
        return nullptr;
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, length);
    if (!hBlock)
        return nullptr;
    BYTE* p = GlobalLock(hBlock);
    p = UuencodeHead(p, lpszName);
    p = UuencodeLines(p, lpData, n);
    UuencodeTail(p);
    GlobalUnlock(hBlock);
    *pdwLength = length;
    return hBlock;
}
