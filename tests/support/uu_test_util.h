// Shared pieces of the UUENCODE/UUDECODE tests.
#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "framework/base/memory.h"

// The bytes of a block (the block is left as it is).
std::string BlockBytes(HGLOBAL hBlock, unsigned long length);

// UuencodeBuffer as a string; fails the calling test when it gives nothing.
std::string Encode(const std::string& data, const std::string& name);

struct Decoded {
    bool ok = false;
    std::string bytes;
    std::string name;
};
// UudecodeToBlock over text.
Decoded Decode(const std::string& text);

// n random bytes from the generator.
std::string RandomBytes(std::mt19937& rng, std::size_t n);

// The data lines of a plain, independent encoder: whole lines of 45 bytes,
// groups of three bytes padded with zeros, 0 written as the grave accent.
std::string ReferenceDataLines(const std::string& data);

// Every "\n" of text turned into "\r\n".
std::string WithCrLf(const std::string& text);
