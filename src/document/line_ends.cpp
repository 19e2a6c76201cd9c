#include "document/line_ends.h"

#include <cstring>

LineEnds LineEndsOfFile(const BYTE* p, DWORD n) {
    const BYTE* end = p + n;
    // Most files answer at their first CR: a CR LF file at once, and a file
    // of LF alone holds none, so the scan for it runs at memchr's speed.
    for (const BYTE* cr = p; (cr = static_cast<const BYTE*>(std::memchr(cr, '\r', size_t(end - cr))));
         ++cr)
        if (cr + 1 < end && cr[1] == '\n')
            return LineEnds::CrLf;
    return std::memchr(p, '\n', n) ? LineEnds::Lf : LineEnds::CrLf;
}
