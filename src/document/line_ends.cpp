#include "document/line_ends.h"

#include <cstring>

namespace {
// Most texts answer at their first CR: a CR LF text at once, and a text of
// LF alone holds none, so the scan for it runs at memchr's speed.
bool HasCrLf(const BYTE* p, size_t n) {
    const BYTE* end = p + n;
    for (const BYTE* cr = p; (cr = static_cast<const BYTE*>(std::memchr(cr, '\r', size_t(end - cr)))); ++cr)
        if (cr + 1 < end && cr[1] == '\n')
            return true;
    return false;
}
}  // namespace

LineEnds LineEndsOfFile(const BYTE* p, DWORD n) {
    CLineEndsScan scan;
    scan.Put(p, n);
    return scan.Result();
}

void CLineEndsScan::Put(const BYTE* p, size_t n) {
    if (n == 0 || m_bCrLf)
        return;
    if ((m_bAfterCr && p[0] == '\n') || HasCrLf(p, n)) {
        m_bCrLf = true;
        return;
    }
    m_bLf = m_bLf || std::memchr(p, '\n', n);
    m_bAfterCr = p[n - 1] == '\r';
}
