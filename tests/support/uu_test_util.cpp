/*
 * Lets the tests handle the block-based encoder and decoder as plain strings, and adds a second
 * encoder that shares no code with them, so that a mistake common to the pair still shows up.
 * Encode and Decode copy the result out through BlockBytes and then free the block, so their
 * callers own no memory handle.
 */
#include "support/uu_test_util.h"

#include <gtest/gtest.h>

#include "tools/uudecode_buffer.h"
#include "tools/uuencode_buffer.h"

std::string BlockBytes(HGLOBAL hBlock, unsigned long length) {
    const BYTE* p = GlobalLock(hBlock);
    std::string bytes(reinterpret_cast<const char*>(p), length);
    GlobalUnlock(hBlock);
    return bytes;
}

std::string Encode(const std::string& data, const std::string& name) {
    DWORD length = 0;
    HGLOBAL h = UuencodeBuffer(reinterpret_cast<const BYTE*>(data.data()),
                               static_cast<DWORD>(data.size()), name.c_str(), &length);
    EXPECT_NE(h, nullptr);
    // EXPECT_NE records the failure but does not stop, so the null handle must be turned away
    // here.
    if (!h)
        return std::string();
    EXPECT_EQ(GlobalSize(h), length);
    std::string text = BlockBytes(h, length);
    GlobalFree(h);
    return text;
}

Decoded Decode(const std::string& text) {
    Decoded d;
    char name[UUDECODE_NAME_SIZE];
    DWORD count = 0;
    HGLOBAL h = UudecodeToBlock(reinterpret_cast<const BYTE*>(text.data()),
                                static_cast<DWORD>(text.size()), name, &count);
    d.name = name;
    if (h) {
        d.ok = true;
        // Decoding an empty file gives a block of one byte with a count of 0; a null handle is
        // thus left to mean failure.
        EXPECT_EQ(GlobalSize(h), count ? count : 1u);
        d.bytes = BlockBytes(h, count);
        GlobalFree(h);
    }
    return d;
}

std::string RandomBytes(std::mt19937& rng, std::size_t n) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(byte(rng));
    return s;
}

// For "Cat" the line is "#0V%T": 32 + 3 gives '#', and the 24 bits split into 16, 54, 5 and 52.
// Empty data gives no line.
std::string ReferenceDataLines(const std::string& data) {
    auto enc = [](unsigned v) { return static_cast<char>(v ? 32 + v : '`'); };
    std::string out;
    for (std::size_t line = 0; line < data.size(); line += 45) {
        const std::size_t k = std::min<std::size_t>(45, data.size() - line);
        out += static_cast<char>(32 + k);
        for (std::size_t g = 0; g < k; g += 3) {
            unsigned char b[3] = {0, 0, 0};
            for (std::size_t j = 0; j < 3 && g + j < k; ++j)
                b[j] = static_cast<unsigned char>(data[line + g + j]);
            const std::uint32_t w = (b[0] << 16) | (b[1] << 8) | b[2];
            for (int shift = 18; shift >= 0; shift -= 6)
                out += enc((w >> shift) & 63);
        }
        out += '\n';
    }
    return out;
}

// A "\n" that already follows "\r" gets a second one, so pass text with bare line feeds.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}
