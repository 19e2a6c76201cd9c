// The wrap of `vellora-tool wrap` as one pass over a stream: the bytes the
// editor's load keeps, laid out in lines of a cell font (every byte one cell,
// a pair two; under UTF-8 a wide cluster two and any other cluster or stray
// byte one; a TAB to the next tab stop) at a width by the view's wrap rule
// (document/line_breaker.h), every soft break made hard as Insert CR/LF makes
// it (the soft break one line break, the first LF of every run of line
// breaks doubled) and every line break written as Save writes it: as CR LF,
// or as LF alone for an input whose every line break was LF alone
// (line_ends.h).
//
// The result is byte for byte what the editor gives for the same text after
// File Open, Insert CR/LF and Save in a window of that many cells with Wrap
// Text on; the editor makes four passes over the text for it, this one.
// Memory: the output of one call and the paragraph that crosses from one
// call's bytes into the next.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "document/line_ends.h"
#include "framework/base/types.h"

class CWrapStream {
public:
    // nColumns 1 to 32767 (32767: only the 1024-byte limit of a display line
    // breaks, as in the view); nTabStop cells per tab stop, 1 or more.
    CWrapStream(int nEncoding, int nColumns, int nTabStop, LineEnds lineEnds = LineEnds::CrLf);

    // Takes the next n bytes of the input, which it may change; appends the
    // output of every paragraph they end to out.
    void Put(BYTE* p, size_t n, std::string& out);
    // The end of the input: appends the last paragraph's output.
    void Finish(std::string& out);

private:
    // Lays out the paragraph of n bytes at s (no LF inside) and appends its lines.
    void Paragraph(const BYTE* s, size_t n, std::string& out);
    // The offset, from the line start, of the soft break the rule puts into
    // the line that starts at t[0] of the n bytes left in the paragraph, or
    // n when the rest fits; bTabs: the paragraph holds a TAB.
    size_t LineBreak(const BYTE* t, size_t n, bool bTabs) const;
    // The head after the characters from `from` that fit on a line without
    // TAB, breakAfter moved past the break opportunities among them.
    size_t RunNoTab(const BYTE* t, size_t n, size_t from, size_t& breakAfter) const;
    // The start of the character that holds the byte at the 1024-byte mark
    // of the line at t[0].
    size_t CharAtMark(const BYTE* t, size_t n) const;
    // Under UTF-8: the cluster at t[p] of the line at t[0], cut at the mark
    // at a code point, and whether it is a wide one.
    static size_t ClusterAt(const BYTE* t, size_t n, size_t p);
    // Under UTF-8, without TAB: the head after the characters from `from`
    // that fit, each a cluster of its own (SureClusterBoundary on both
    // sides), w the cells up to it and
    // breakAfter past the spaces and wide ones among them. When it stops in
    // front of such a character that does not fit, stop is the head (else
    // LINE_NO_BREAK), stopLen its length and stopWide whether it is wide.
    size_t RunUtf8(const BYTE* t, size_t n, size_t from, long long& w, size_t& breakAfter, size_t& stop,
                   size_t& stopLen, bool& stopWide) const;
    static bool IsWideAt(const BYTE* t, size_t n, size_t p);
    void LineEnd(std::string& out);
    // b1 b2 are one character under the encoding (IsDoubleBytePair).
    bool Pairs(BYTE b1, BYTE b2) const { return m_pair[size_t(b1) * 256 + b2]; }

    const char* m_strBreak;  // "\r\n" or "\n"
    bool m_bUtf8;
    long long m_nLimit;  // widest line that fits, in cells
    size_t m_nFitAtOnce;  // a line of no more bytes, without TAB, fits whole
    int m_nTabStop;
    bool m_bAfterLf = false;  // the last kept byte was an LF
    std::string m_para;       // the paragraph not yet ended by an LF
    std::vector<BYTE> m_pair;  // by b1 * 256 + b2, filled for b1 >= 0x80
};
