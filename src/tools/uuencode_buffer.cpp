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

    unsigned carry = 0;
    for (DWORD i = 0; i < n; ++i) {
        const unsigned b = lpData[i];
        const bool last = i == n - 1;
        if (i % UU_LINE_BYTES == 0) {
            const DWORD left = n - i;
            *p++ = static_cast<BYTE>(32 + (left < UU_LINE_BYTES ? left : UU_LINE_BYTES));
        }
        switch (i % 3) {
        case 0:
            *p++ = Enc(b >> 2);
            carry = b & 3;
            if (last) {
                *p++ = Enc(carry << 4);
                *p++ = GRAVE;
                *p++ = GRAVE;
            }
            break;
        case 1:
            *p++ = Enc((b >> 4) | (carry << 4));
            carry = b & 15;
            if (last) {
                *p++ = Enc(carry << 2);
                *p++ = GRAVE;
            }
            break;
        default:
            *p++ = Enc((b >> 6) | (carry << 2));
            *p++ = Enc(b & 63);
            break;
        }
        if (i % UU_LINE_BYTES == UU_LINE_BYTES - 1 || last)
            *p++ = '\n';
    }
    p = Put(p, kEnd, Len(kEnd));

    GlobalUnlock(hBlock);
    *pdwLength = length;
    return hBlock;
}
