// The characters of a text that the document's encoding cannot write, named
// for the user: the first few, in the order they come, each once, then how
// many more there are ("한 글 ☃ and 3 more").
#pragma once
#include <string>

// Empty when the encoding writes every character of the text.
std::string NameUnwritable(int nEncoding, const std::u32string& text);
