// Word boundaries for selecting a word with the mouse: the platform's word
// break (ICU's, with its dictionaries for Chinese, Japanese and Thai, where
// the library is there), else runs of letters of one script.
#pragma once
#include <cstddef>
#include <string_view>

// The word holding text[i] (i < text.size()): [start, end) with start <= i
// < end, in code points. A run of spaces, or of punctuation, counts as one
// word; any other character that joins nothing is a word of its own.
void FindWordBounds(std::u32string_view text, std::size_t i, std::size_t& start, std::size_t& end);

// The fallback rule, also used where the platform's break fails: letters and
// digits of one script (Latin with the ASCII digits and '_', Han, Hiragana,
// Katakana, Hangul, Greek, Cyrillic, Thai) joined, spaces joined, everything
// else alone.
void FindScriptRun(std::u32string_view text, std::size_t i, std::size_t& start, std::size_t& end);
