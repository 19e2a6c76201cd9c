// Rich Text conversion of any input: the counting run and the writing run
// give the same number, the writing run stays inside a block of exactly that
// size and ends it with a NUL, nothing is read past the input's NUL (the
// input sits in a block that ends there), and a paste inserts exactly the
// kept bytes of the converted text, or nothing when memory fails. The
// encoding, which decides what \uN characters become, is one of the six.
#include <cstdlib>
#include <cstring>
#include <string>

#include "document/rtf_to_text.h"
#include "document/vellora_doc.h"
#include "framework/base/memory.h"
#include "fuzz_support.h"

namespace {

void CheckConversion(const char* rtf, std::size_t length, int nEncoding, std::string& text) {
    const DWORD count = RtfToText(rtf, nullptr, nEncoding);
    FUZZ_CHECK(count >= 1, "the count holds the NUL");
    // Each input byte, its NUL included, gives at most two output bytes (a
    // control word's byte and the character that ended the word).
    FUZZ_CHECK(count <= 2 * (length + 1) + 1, "count " + std::to_string(count));
    char* out = static_cast<char*>(std::malloc(count));
    const DWORD written = RtfToText(rtf, out, nEncoding);
    FUZZ_CHECK(written == count, "count run " + std::to_string(count) + ", write run " +
                                     std::to_string(written));
    FUZZ_CHECK(out[count - 1] == '\0', "written text ends with a NUL");
    FUZZ_CHECK(RtfToText(rtf, nullptr, nEncoding) == count,
               "a second count run gives the same number");
    text.assign(out, count - 1);
    std::free(out);
}

// The document after a paste of rtf at a caret inside "before|after".
void CheckPaste(const char* rtf, int nEncoding, const std::string& text, long failAt) {
    CVelloraDoc doc;
    doc.m_nEncoding = SHORT(nEncoding);
    doc.InsertText("before\nafter");
    doc.m_dwCaret = 7;
    doc.m_dwCaretLine = 1;
    doc.SetModifiedFlag(FALSE);
    const std::string old = FuzzTextOf(doc);
    const long live = MemTest::LiveBlocks();

    MemTest::Reset();
    MemTest::FailNth(failAt);
    doc.PasteRichText(rtf);
    const long attempts = MemTest::Attempts();
    MemTest::Reset();
    FuzzCheckDocument(doc, "paste");
    FUZZ_CHECK(MemTest::LiveBlocks() == live, "the paste frees its block");

    // InsertText takes the converted text up to its first NUL.
    const std::string pasted = FuzzKeptBytes(std::string(text.c_str()));
    if (failAt > 0 && failAt <= attempts) {
        FUZZ_CHECK(FuzzTextOf(doc) == old && doc.m_dwCaret == 7 && !doc.IsModified(),
                   "a paste without memory changes nothing");
        return;
    }
    FUZZ_CHECK(FuzzTextOf(doc) == "before\n" + pasted + "after", "pasted text");
    FUZZ_CHECK(doc.m_dwCaret == FuzzCaretStop("before\n" + pasted + "after", DWORD(7 + pasted.size()), nEncoding),
               "caret behind the pasted text");
    FUZZ_CHECK(doc.IsModified(), "a paste marks the document modified");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The Rich Text is the input up to its first NUL, in a block that ends
    // right after the NUL.
    const std::size_t length = strnlen(reinterpret_cast<const char*>(data), size);
    char* rtf = static_cast<char*>(std::malloc(length + 1));
    std::memcpy(rtf, data, length);
    rtf[length] = '\0';

    // The byte after the NUL, if any, picks which allocation of the paste
    // fails (0: none) and the encoding.
    const int choice = length + 1 < size ? data[length + 1] : 0;
    const long failAt = choice % 4;
    const int nEncoding = choice / 4 % ENC_COUNT;
    std::string text;
    CheckConversion(rtf, length, nEncoding, text);
    CheckPaste(rtf, nEncoding, text, failAt);
    std::free(rtf);
    return 0;
}
