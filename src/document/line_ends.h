// Which line ends a file had, so that Save writes them back the same way.
// A file whose every line break was LF alone (as Linux programs write text)
// is saved with LF alone; one with CR LF, a mixed one and one without any
// line break are saved with CR LF, as a new document is.
#pragma once
#include <cstddef>

#include "framework/base/types.h"

enum class LineEnds { CrLf, Lf };

// The line ends a file's bytes ask for: Lf when they hold an LF and no LF
// has a CR in front of it. A CR elsewhere (dropped on load) does not count.
LineEnds LineEndsOfFile(const BYTE* p, DWORD n);

// The same answer for bytes that come in pieces (the companion's input).
class CLineEndsScan {
public:
    void Put(const BYTE* p, size_t n);
    // The whole text has been put.
    void End() { m_bEnded = true; }
    // A CR LF was seen, or the end: nothing changes the answer any more.
    bool Decided() const { return m_bCrLf || m_bEnded; }
    LineEnds Result() const { return !m_bCrLf && m_bLf ? LineEnds::Lf : LineEnds::CrLf; }

private:
    bool m_bCrLf = false;
    bool m_bLf = false;
    bool m_bAfterCr = false;  // the last byte put was a CR
    bool m_bEnded = false;
};
