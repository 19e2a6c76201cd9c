// Which line ends a file had, so that Save writes them back the same way.
// A file whose every line break was LF alone (as Linux programs write text)
// is saved with LF alone; one with CR LF, a mixed one and one without any
// line break are saved with CR LF, as a new document is.
#pragma once
#include <cstddef>

#include "framework/types.h"

enum class LineEnds { CrLf, Lf };

// The line ends a file's bytes ask for: Lf when they hold an LF and no LF
// has a CR in front of it. A CR elsewhere (dropped on load) does not count.
LineEnds LineEndsOfFile(const BYTE* p, DWORD n);

// The same answer for bytes that come in pieces (the companion's input).
class CLineEndsScan {
public:
    void Put(const BYTE* p, size_t n);
    // A CR LF was seen: nothing that follows changes the answer.
    bool Decided() const { return m_bCrLf; }
    LineEnds Result() const { return !m_bCrLf && m_bLf ? LineEnds::Lf : LineEnds::CrLf; }

private:
    bool m_bCrLf = false;
    bool m_bLf = false;
    bool m_bAfterCr = false;  // the last byte put was a CR
};
