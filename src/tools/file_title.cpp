/*
 * Takes a file's title from its path by plain text work, with a fixed fallback name for the
 * encoder.
 */
#include "tools/file_title.h"

#include <cstring>

SHORT GetFileTitle(LPCSTR lpszFile, LPSTR lpszTitle, WORD cbBuf) {
    if (!lpszFile || !*lpszFile)
        return -1;
    const char* slash = std::strrchr(lpszFile, '/');
    const char* title = slash ? slash + 1 : lpszFile;
    if (!*title || std::strcmp(title, ".") == 0 || std::strcmp(title, "..") == 0)
        return -1;
    const std::size_t need = std::strlen(title) + 1;
    // need counts the NUL; the cap at 0x7FFF keeps a large size from becoming a negative SHORT,
    // which means failure.
    if (need > cbBuf)
        return need > 0x7FFF ? SHORT{0x7FFF} : static_cast<SHORT>(need);
    std::memcpy(lpszTitle, title, need);
    return 0;
}

void GetUuencodeFileName(LPCSTR lpszPath, LPSTR lpszName) {
    if (GetFileTitle(lpszPath, lpszName, FILE_TITLE_SIZE) != 0 ||
        std::strpbrk(lpszName, "\r\n") != nullptr)
        std::strcpy(lpszName, "unknown");
}
