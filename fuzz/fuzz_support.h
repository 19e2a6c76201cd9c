// Shared pieces of the fuzz targets: a reader that turns the fuzzer's bytes
// into choices, a check that stops the run with a message, and the checks of
// the document's invariants.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/base/types.h"

class CVelloraDoc;

// Stops the run (a crash the fuzzer records) when cond is false.
#define FUZZ_CHECK(cond, what)                               \
    do {                                                     \
        if (!(cond))                                         \
            FuzzFail(__FILE__, __LINE__, #cond, (what));     \
    } while (0)

[[noreturn]] void FuzzFail(const char* file, int line, const char* cond, const std::string& what);

// Reads choices from the fuzzer's input; past its end every choice is 0.
class FuzzReader {
public:
    FuzzReader(const std::uint8_t* data, std::size_t size) : m_p(data), m_n(size) {}

    bool Empty() const { return m_at >= m_n; }
    std::size_t Left() const { return m_at < m_n ? m_n - m_at : 0; }
    BYTE Byte();
    WORD Word();
    // A number in [0, n); 0 when n is 0.
    DWORD Below(DWORD n);
    // Up to maxLength bytes, the length chosen by the input.
    std::string Bytes(std::size_t maxLength);
    // Everything still unread.
    std::string Rest();

private:
    const std::uint8_t* m_p;
    std::size_t m_n;
    std::size_t m_at = 0;
};

// The document's text as a string (empty without a block).
std::string FuzzTextOf(const CVelloraDoc& doc);

// Checks every invariant the document promises: caret <= length <=
// capacity = the block's size, the line count and the caret line match the
// line breaks of the text, and no block means all counters at rest.
void FuzzCheckDocument(const CVelloraDoc& doc, const char* after);

// The bytes the document keeps from a text entering it: >= 0x20, TAB, LF.
std::string FuzzKeptBytes(const std::string& s);

// Where an edit leaves the caret under UTF-8 (nEncoding): at pos, or when
// the edit joined the text on its two sides into one cluster, at that
// cluster's end; the clusters are those of the paragraph without its soft
// breaks.
DWORD FuzzCaretStop(const std::string& text, DWORD pos, int nEncoding);
// Where a typed byte leaves the caret (pos is behind it): a sequence the
// typed bytes began and have not completed yet keeps it there for the next
// byte; else FuzzCaretStop.
DWORD FuzzTypedCaretStop(const std::string& text, DWORD pos, int nEncoding);
