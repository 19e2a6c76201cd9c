#include "tools/uuencode_input.h"

#include <cstdint>

HGLOBAL UuencodeTextInput(const BYTE* lpText, DWORD dwLength, DWORD* pdwSize) {
    // Counted in 64 bits: a run of LF bytes doubles, and a size that wrapped
    // round would give a block too small for the copy.
    std::uint64_t size = 0;
    for (DWORD i = 0; i < dwLength; ++i) {
        if (lpText[i] != '\r')
            size += lpText[i] == '\n' ? 2 : 1;
    }
    if (size == 0 || size > 0xFFFFFFFFu)
        return nullptr;
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size));
    if (!hBlock)
        return nullptr;
    BYTE* p = GlobalLock(hBlock);
    for (DWORD i = 0; i < dwLength; ++i) {
        const BYTE b = lpText[i];
        if (b == '\r')
            continue;
        if (b == '\n')
            *p++ = '\r';
        *p++ = b;
    }
    GlobalUnlock(hBlock);
    *pdwSize = static_cast<DWORD>(size);
    return hBlock;
}
