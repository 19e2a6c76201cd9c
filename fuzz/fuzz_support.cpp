/*
 * Turns raw fuzz input into choices and holds the rules by which the fuzz targets judge a
 * document. The reader goes through the input once and does not fail at its end: numbers become 0
 * and strings get shorter. The document helpers work out text, line counts and caret stops from
 * plain bytes; only unit lengths and the test for an unfinished UTF-8 sequence come from the
 * framework.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "document/vellora_doc.h"
#include "framework/base/memory.h"
#include "framework/text/dbcs.h"
#include "framework/text/utf8_chars.h"

void FuzzFail(const char* file, int line, const char* cond, const std::string& what) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n  %s\n", file, line, cond, what.c_str());
    std::abort();
}

// Gives 0 past the end, so a loop over steps has to test for an empty reader itself.
BYTE FuzzReader::Byte() { return m_at < m_n ? m_p[m_at++] : 0; }

WORD FuzzReader::Word() {
    // The low byte comes first: 0x34, 0x12 gives 0x1234. Reading it in its own statement fixes the
    // order of the two reads.
    WORD lo = Byte();
    return WORD(lo | (Byte() << 8));
}

DWORD FuzzReader::Below(DWORD n) {
    if (n == 0)
        return 0;
    // Uses four input bytes however small n is, and none when n is 0.
    DWORD v = Word();
    v = (v << 16) | Word();
    return v % n;
}

std::string FuzzReader::Bytes(std::size_t maxLength) {
    // The length is read from the input first and then cut to what is left after it.
    std::size_t n = Below(DWORD(maxLength + 1));
    if (n > Left())
        n = Left();
    std::string s(reinterpret_cast<const char*>(m_p + m_at), n);
    m_at += n;
    return s;
}

std::string FuzzReader::Rest() {
    std::string s;
    if (m_at < m_n)
        s.assign(reinterpret_cast<const char*>(m_p + m_at), m_n - m_at);
    m_at = m_n;
    return s;
}

std::string FuzzTextOf(const CVelloraDoc& doc) {
    if (!doc.m_hText)
        return std::string();
    const BYTE* p = GlobalLock(doc.m_hText);
    std::string s(reinterpret_cast<const char*>(p), doc.m_dwLength);
    GlobalUnlock(doc.m_hText);
    return s;
}

void FuzzCheckDocument(const CVelloraDoc& doc, const char* after) {
    const std::string where = std::string("after ") + after;
    if (!doc.m_hText) {
        // Even without a block the document counts as one empty line.
        FUZZ_CHECK(doc.m_dwCapacity == 0 && doc.m_dwLength == 0 && doc.m_dwCaret == 0 &&
                       doc.m_dwCaretLine == 0 && doc.m_dwLineCount == 1,
                   where + ": counters of a document without a block");
        return;
    }
    FUZZ_CHECK(doc.m_dwCaret <= doc.m_dwLength, where);
    // These checks have to precede the loop, which reads up to m_dwLength.
    FUZZ_CHECK(doc.m_dwLength <= doc.m_dwCapacity, where);
    FUZZ_CHECK(GlobalSize(doc.m_hText) == doc.m_dwCapacity, where + ": capacity is not the block's size");
    const BYTE* p = GlobalLock(doc.m_hText);
    DWORD breaks = 0, before = 0;
    for (DWORD i = 0; i < doc.m_dwLength; ++i) {
        if (p[i] == '\n' || p[i] == '\r') {
            ++breaks;
            if (i < doc.m_dwCaret)
                ++before;
        }
    }
    GlobalUnlock(doc.m_hText);
    FUZZ_CHECK(doc.m_dwLineCount == 1 + breaks,
               where + ": line count " + std::to_string(doc.m_dwLineCount) + ", breaks " +
                   std::to_string(breaks));
    FUZZ_CHECK(doc.m_dwCaretLine == before,
               where + ": caret line " + std::to_string(doc.m_dwCaretLine) + ", breaks before " +
                   std::to_string(before));
}

std::string FuzzKeptBytes(const std::string& s) {
    std::string kept;
    for (char c : s) {
        BYTE b = BYTE(c);
        if (b >= 0x20 || b == '\t' || b == '\n')
            kept += c;
    }
    return kept;
}

// Where an edit leaves the caret under UTF-8: at pos, or when the edit
// joined the text on its two sides into one cluster, at that cluster's end;
// the clusters are those of the paragraph without its soft breaks.
DWORD FuzzCaretStop(const std::string& text, DWORD pos, int nEncoding) {
    // At either end of the text or right behind an LF there is nothing to join.
    if (nEncoding != ENC_UTF8 || pos == 0 || pos >= text.size() || text[pos - 1] == '\n')
        return pos;
    DWORD from = pos;
    while (from > 0 && text[from - 1] != '\n')
        --from;
    std::string hard;
    std::vector<DWORD> at;  // the offset in text behind each byte of hard
    DWORD hPos = 0;
    for (DWORD i = from; i < text.size() && text[i] != '\n'; ++i) {
        // Maps pos into the text without soft breaks: "a\rb" with pos 2 gives hard "ab", hPos 1
        // and at {1, 3}.
        if (i < pos)
            hPos += text[i] != '\r';
        if (text[i] == '\r')
            continue;
        hard += text[i];
        at.push_back(i + 1);
    }
    const BYTE* h = reinterpret_cast<const BYTE*>(hard.data());
    if (hPos == 0)
        return pos;  // the paragraph's start
    for (DWORD b = 0; b < hard.size();) {
        b += DWORD(DbcsUnitLength(nEncoding, h, b, DWORD(hard.size())));
        if (b == hPos)
            return pos;
        // The cluster spans the edit. If "e" and a two-byte accent form one unit and pos is 1, b
        // is 3 and the caret goes to at[2], behind the accent.
        if (b > hPos)
            return at[b - 1];
    }
    return pos;
}

DWORD FuzzTypedCaretStop(const std::string& text, DWORD pos, int nEncoding) {
    std::string hard;  // the bytes in front of pos, soft breaks left out
    for (DWORD i = 0; i < pos && i < text.size(); ++i)
        if (text[i] != '\r')
            hard += text[i];
    // While the last character still lacks bytes, the caret stays put so that the next typed byte
    // lands right behind them.
    if (nEncoding == ENC_UTF8 && Utf8SequenceOpenAt(reinterpret_cast<const BYTE*>(hard.data()), DWORD(hard.size())))
        return pos;
    return FuzzCaretStop(text, pos, nEncoding);
}
