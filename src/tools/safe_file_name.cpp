/*
 * Reduces a name to its last component, or a fallback, cut to fit.
 */
#include "tools/safe_file_name.h"

#include <cstring>

void SafeFileName(LPCSTR lpszName, LPSTR lpszSafe, DWORD cbSafe) {
    if (cbSafe == 0)
        return;
    const char* last = lpszName;
    for (const char* p = lpszName; *p; ++p) {
        if (*p == '/' || *p == '\\')
            last = p + 1;
    }
    if (!*last || std::strcmp(last, ".") == 0 || std::strcmp(last, "..") == 0)
        last = "unknown";
    std::size_t n = std::strlen(last);
    // The NUL needs one byte; the early return for a zero cbSafe keeps this subtraction from
    // wrapping.
    if (n > cbSafe - 1)
        n = cbSafe - 1;
    std::memmove(lpszSafe, last, n);
    lpszSafe[n] = '\0';
}
