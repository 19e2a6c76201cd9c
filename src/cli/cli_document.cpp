/*
 * Turns option text into encodings and numbers, and carries text from a memory block into a
 * document and from the document to an output. A caller loads a block, may edit the document, then
 * has it saved. Saving runs the document's own WriteText into a string, which reaches the output
 * in a single write.
 */
#include "cli/cli_document.h"

#include <cstring>
#include <new>
#include <string>

#include "cli/cli_report.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "document/kept_bytes.h"
#include "framework/files/file.h"
#include "framework/text/dbcs.h"

namespace {
const struct {
    const char* name;
    int nEncoding;
} kEncodings[] = {
    {"latin1", ENC_LATIN1}, {"big5", ENC_BIG5}, {"gb", ENC_GB},
    {"sjis", ENC_SJIS},     {"ksc", ENC_KSC},   {"proprietary", ENC_PROPRIETARY},
    {"utf8", ENC_UTF8},
};

// A file that keeps what is written to it, so that the document's own save
// conversion can fill a buffer.
class CStringFile : public CFile {
public:
    void Write(const void* lpBuf, UINT nCount) override {
        m_bytes.append(static_cast<const char*>(lpBuf), nCount);
    }
    std::string m_bytes;
};
}  // namespace

const char kCliEncodingNames[] = "latin1|big5|gb|sjis|ksc|proprietary|utf8";

int CliEncodingByName(const char* name) {
    for (const auto& e : kEncodings) {
        if (std::strcmp(name, e.name) == 0)
            return e.nEncoding;
    }
    return -1;
}

bool CliParseNumber(const char* text, int lo, int hi, int* pValue) {
    // Without this test an empty text would skip the loop and pass as 0 wherever lo allows it.
    if (!*text)
        return false;
    long long value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + (*p - '0');
        // Testing after each digit keeps value at or below hi before the next multiplication, so a
        // long digit string cannot overflow: with hi 100, "9999" stops at 999.
        if (value > hi)
            return false;
    }
    if (value < lo)
        return false;
    *pValue = int(value);
    return true;
}

bool CliLoadBlock(CVelloraDoc& doc, HGLOBAL hBlock, DWORD dwLength) {
    CGlobalBlock block(hBlock);
    // LoadText leaves the document empty when it cannot get the memory for
    // the text; an empty output would then pass for a result.
    bool bHasText = false;
    {
        CGlobalLock lock(block.get());
        const BYTE* p = lock.get();
        // Counted before LoadText is given the block. A block with no bytes to keep rightly leaves
        // the document empty, so only a nonzero count makes a null m_hText an error.
        bHasText = p && CountKeptBytes(p, dwLength) != 0;
    }
    doc.LoadText(block.get(), dwLength);
    if (bHasText && !doc.m_hText) {
        CliError("not enough memory to load %u bytes", dwLength);
        return false;
    }
    return true;
}

namespace {
template <class Output>
bool WriteSavedText(CVelloraDoc& doc, Output& output) {
    CStringFile out;
    try {
        // The whole text is collected first, so running out of memory here leaves the output
        // without any part of it.
        doc.WriteText(out, doc.m_hText, doc.m_dwLength, TRUE);
    } catch (const std::bad_alloc&) {
        CliError("not enough memory for the output");
        return false;
    }
    return output.Write(reinterpret_cast<const BYTE*>(out.m_bytes.data()), out.m_bytes.size());
}
}  // namespace

bool CliWriteSavedText(CVelloraDoc& doc, CCliOutput& output) { return WriteSavedText(doc, output); }

bool CliWriteSavedText(CVelloraDoc& doc, CCliLineEndsOutput& output) { return WriteSavedText(doc, output); }

bool CliWriteSavedText(CVelloraDoc& doc) {
    CCliOutput output;
    // Commit is reached only after both the open and the write have succeeded.
    return output.Open(nullptr) && CliWriteSavedText(doc, output) && output.Commit();
}
