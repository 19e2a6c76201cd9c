// The account of a conversion as a question shows it: how many characters
// the target has no form for and how many bytes are no character of the
// source, each with its first few places (line, column, the character and
// its code point, or the byte).
#pragma once
#include <string>

#include "framework/text/text_conversion.h"

// How many places of each kind are listed.
constexpr size_t LOSS_PLACES_SHOWN = 5;

// Empty for a lossless account; else a line a kind, each followed by its
// places, one an indented line.
std::string LossAccountText(const ConversionAccount& account, const TextCharset& from,
                            const TextCharset& to);
