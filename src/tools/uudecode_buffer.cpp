#include "tools/uudecode_buffer.h"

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

BOOL UudecodeFindBegin(const BYTE* lpText, DWORD dwLength, LPSTR lpszName, DWORD* pdwData) {
    int state = BEGIN_LINE_START;
    DWORD nameLength = 0;
    for (DWORD i = 0; i < dwLength; ++i) {
        const BYTE x = lpText[i];
        if (x == CR)
            continue;
        if (x == LF) {
            if (state == BEGIN_NAME) {
                lpszName[nameLength] = '\0';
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
                lpszName[nameLength++] = static_cast<char>(x);
        }
        state = next;
    }
    lpszName[0] = '\0';
    return FALSE;
}

namespace {
// Phase 2; *pdwStop is the offset of the byte that ended it, or dwLength
// when the text ran out.
DWORD DecodeDataLines(const BYTE* lpText, DWORD dwLength, DWORD dwStart, BYTE* lpOut,
                      DWORD* pdwStop) {
    *pdwStop = dwLength;
    DWORD total = 0;
    DWORD p = 0;  // bytes decoded so far on the current line
    DWORD k = 0;  // bytes the current line's length character promises
    BYTE c1 = 0, c2 = 0;
    DWORD i = dwStart;
    while (i < dwLength) {
        const BYTE x = lpText[i++];
        if (x == TAB || x == CR || x == LF)
            continue;
        if (p == k) {
            if (x == GRAVE || x <= 32 || x > 126) {
                *pdwStop = i - 1;
                break;
            }
            k = x - 32u;
            p = 0;
            continue;
        }
        BYTE b;
        switch (p % 3) {
        case 0:
            // The second character of a group is taken as it stands, even a
            // line break.
            c1 = i < dwLength ? lpText[i++] : 0;
            b = static_cast<BYTE>((Val(x) << 2) | (Val(c1) >> 4));
            break;
        case 1:
            c2 = x;
            b = static_cast<BYTE>(((Val(c1) & 15) << 4) | (Val(c2) >> 2));
            break;
        default:
            b = static_cast<BYTE>(((Val(c2) & 3) << 6) | Val(x));
            break;
        }
        if (lpOut)
            lpOut[total] = b;
        ++total;
        ++p;
        // A line that ends inside a group: the rest of its last group and
        // anything else up to its LF are not data.
        if (p == k && p % 3 != 0) {
            while (i < dwLength && lpText[i] != LF)
                ++i;
        }
    }
    return total;
}
}  // namespace

DWORD UudecodeDataLines(const BYTE* lpText, DWORD dwLength, DWORD dwStart, BYTE* lpOut) {
    DWORD stop;
    return DecodeDataLines(lpText, dwLength, dwStart, lpOut, &stop);
}

BOOL UudecodeHasEndLine(const BYTE* lpText, DWORD dwLength, DWORD dwStart, DWORD* pdwCount) {
    DWORD i;
    const DWORD count = DecodeDataLines(lpText, dwLength, dwStart, nullptr, &i);
    if (pdwCount)
        *pdwCount = count;
    if (i >= dwLength || (lpText[i] != GRAVE && lpText[i] != ' '))
        return FALSE;
    while (i < dwLength && lpText[i] != LF)
        ++i;
    if (i == dwLength)
        return FALSE;
    ++i;  // past the LF
    if (dwLength - i < 3 || lpText[i] != 'e' || lpText[i + 1] != 'n' || lpText[i + 2] != 'd')
        return FALSE;
    for (i += 3; i < dwLength && lpText[i] != LF; ++i) {
        if (lpText[i] != ' ' && lpText[i] != TAB && lpText[i] != CR)
            return FALSE;
    }
    return TRUE;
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
