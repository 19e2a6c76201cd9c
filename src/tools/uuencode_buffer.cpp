#include "tools/uuencode_buffer.h"

#include <cstring>

#include "res/banner.h"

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
                              62 * std::uint64_t{n / UU_LINE_BYTES} + e + Len(kEnd);
    if (len > 0xFFFFFFFFu)
        return FALSE;
    *pdwLength = static_cast<DWORD>(len);
    return TRUE;
}

HGLOBAL UuencodeBuffer(const BYTE* lpData, DWORD n, LPCSTR lpszName, DWORD* pdwLength) {
    const DWORD nameLength = Len(lpszName);
    DWORD length = 0;
    if (!UuencodeLength(n, nameLength, &length))
        return nullptr;
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, length);
    if (!hBlock)
        return nullptr;
    BYTE* p = GlobalLock(hBlock);

    p = Put(p, kBannerHead, Len(kBannerHead));
    p = Put(p, BannerContactText(), Len(BannerContactText()));
    p = Put(p, kBannerTail, Len(kBannerTail));
    p = Put(p, kBegin, Len(kBegin));
    p = Put(p, lpszName, nameLength);
    *p++ = '\n';

    // Whole lines of UU_LINE_BYTES, each of whole 3-byte groups; only the last
    // line can end in a group of 1 or 2 bytes, padded with graves.
    for (DWORD i = 0; i < n;) {
        const DWORD left = n - i;
        const DWORD lineBytes = left < UU_LINE_BYTES ? left : UU_LINE_BYTES;
        *p++ = static_cast<BYTE>(32 + lineBytes);
        const BYTE* s = lpData + i;
        const BYTE* const groupsEnd = s + lineBytes / 3 * 3;
        for (; s != groupsEnd; s += 3) {
            const unsigned b0 = s[0], b1 = s[1], b2 = s[2];
            p[0] = Enc(b0 >> 2);
            p[1] = Enc(((b0 & 3) << 4) | (b1 >> 4));
            p[2] = Enc(((b1 & 15) << 2) | (b2 >> 6));
            p[3] = Enc(b2 & 63);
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
    p = Put(p, kEnd, Len(kEnd));

    GlobalUnlock(hBlock);
    *pdwLength = length;
    return hBlock;
}
