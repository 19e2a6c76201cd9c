// UUDECODE over any text: the counting pass and the writing pass agree on
// every byte, nothing is read or written outside the blocks (each sized
// exactly, so AddressSanitizer sees a step past the end), and the fuzzer's
// bytes taken as a file UUENCODE, then decode back to themselves: with LF or
// CR LF line ends and with soft breaks between the groups.
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/base/memory.h"
#include "fuzz_support.h"
#include "tools/uudecode_buffer.h"
#include "tools/uuencode_buffer.h"

namespace {

// A block of exactly s.size() bytes (malloc(0) may give nullptr, which the
// decoder never reads for a length of 0).
BYTE* ExactCopy(const std::string& s) {
    BYTE* p = static_cast<BYTE*>(std::malloc(s.size()));
    if (!s.empty())
        std::memcpy(p, s.data(), s.size());
    return p;
}

void CheckName(const char* name, const std::string& where) {
    const void* nul = std::memchr(name, 0, UUDECODE_NAME_SIZE);
    FUZZ_CHECK(nul != nullptr, where + ": name not terminated");
    for (const char* c = name; *c; ++c)
        FUZZ_CHECK(*c != '\n' && *c != '\r', where + ": line break in the name");
}

// Decodes text both ways and checks that they agree; gives the bytes.
bool DecodeChecked(const std::string& text, std::string& bytes, std::string& name) {
    BYTE* p = ExactCopy(text);
    const DWORD n = DWORD(text.size());
    char name1[UUDECODE_NAME_SIZE];
    std::memset(name1, 0x55, sizeof name1);
    DWORD count = 0;
    const BOOL found = UudecodeBuffer(p, n, nullptr, name1, &count);
    CheckName(name1, "count pass");

    DWORD start = 0;
    char name2[UUDECODE_NAME_SIZE];
    FUZZ_CHECK(UudecodeFindBegin(p, n, name2, &start) == found, "begin line found twice alike");
    FUZZ_CHECK(std::strcmp(name1, name2) == 0, "same name from both calls");

    const long live = MemTest::LiveBlocks();
    DWORD blockCount = 12345;
    HGLOBAL hBlock = UudecodeToBlock(p, n, name2, &blockCount);
    if (!found) {
        FUZZ_CHECK(name1[0] == '\0', "no begin line gives an empty name");
        FUZZ_CHECK(hBlock == nullptr, "no block without a begin line");
        std::free(p);
        return false;
    }
    // The name is the rest of the line after the spaces: its first byte is
    // no space, and it is empty only when that byte is a NUL (which the
    // document's text never holds).
    FUZZ_CHECK(name1[0] != ' ', "the name starts after the spaces");
    FUZZ_CHECK(name1[0] != '\0' || std::memchr(p, 0, n) != nullptr, "a begin line names something");
    FUZZ_CHECK(start <= n && count <= n - start, "count within the data after the begin line");
    FUZZ_CHECK(UudecodeDataLines(p, n, start, nullptr) == count, "data lines count alike");

    BYTE* out = static_cast<BYTE*>(std::malloc(count ? count : 1));
    DWORD written = 0;
    FUZZ_CHECK(UudecodeBuffer(p, n, out, name2, &written), "write pass finds the begin line");
    FUZZ_CHECK(written == count, "write pass gives the counted bytes: " + std::to_string(count) +
                                     " counted, " + std::to_string(written) + " written");
    FUZZ_CHECK(std::strcmp(name1, name2) == 0, "same name in both passes");

    FUZZ_CHECK(hBlock != nullptr, "block for a found begin line");
    FUZZ_CHECK(blockCount == count, "block count");
    FUZZ_CHECK(GlobalSize(hBlock) == (count ? count : 1), "block of exactly the count");
    FUZZ_CHECK(std::memcmp(GlobalLock(hBlock), out, count) == 0, "block holds the written bytes");
    GlobalUnlock(hBlock);
    GlobalFree(hBlock);
    FUZZ_CHECK(MemTest::LiveBlocks() == live, "no block left behind");

    bytes.assign(reinterpret_cast<const char*>(out), count);
    name = name1;
    std::free(out);
    std::free(p);
    return true;
}

std::string Encoded(const std::string& data, const char* name) {
    DWORD length = 0;
    HGLOBAL h = UuencodeBuffer(reinterpret_cast<const BYTE*>(data.data()), DWORD(data.size()), name,
                               &length);
    FUZZ_CHECK(h != nullptr, "UUENCODE gives a block");
    DWORD expected = 0;
    FUZZ_CHECK(UuencodeLength(DWORD(data.size()), DWORD(std::strlen(name)), &expected) &&
                   expected == length && GlobalSize(h) == length,
               "encoded length as computed");
    std::string text(reinterpret_cast<const char*>(GlobalLock(h)), length);
    GlobalUnlock(h);
    GlobalFree(h);
    return text;
}

// Each LF written as CR LF.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// A soft break in front of every group of every data line, and after the
// length character: places where the wrap layout may break a line without
// changing what it decodes to (a break between a group's first and second
// character would be read as the second character).
std::string WithSoftBreaks(const std::string& text) {
    const std::size_t begin = text.find("\nbegin ");
    const std::size_t data = text.find('\n', begin + 1) + 1;
    std::string out = text.substr(0, data);
    std::size_t col = 0;
    for (std::size_t i = data; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            col = 0;
        } else {
            if (col % 4 == 1)
                out += '\r';
            ++col;
        }
        out += c;
    }
    return out;
}

void RoundTrip(const std::string& data) {
    static const char kName[] = "fuzz data.bin";
    const std::string text = Encoded(data, kName);
    for (const std::string& form : {text, WithCrLf(text), WithSoftBreaks(text)}) {
        std::string bytes, name;
        FUZZ_CHECK(DecodeChecked(form, bytes, name), "encoded text has a begin line");
        FUZZ_CHECK(name == kName, "name back: '" + name + "'");
        FUZZ_CHECK(bytes == data, "bytes back: " + std::to_string(bytes.size()) + " of " +
                                      std::to_string(data.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string bytes, name;
    DecodeChecked(input, bytes, name);
    RoundTrip(input);
    return 0;
}
