// Characters that the document's encoding has no form for. Typed, committed
// and pasted text still goes in with '?' in their place; the user is told.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The first character of text that Encode turns into '?' because the
// encoding cannot hold it; 0 when every character has a form there.
char32_t FirstUnwritable(int nEncoding, std::u32string_view text);

// The distinct characters of text the encoding cannot hold, in the order
// they first appear, at most nMax of them; *pnDistinct (may be nullptr)
// gets how many distinct ones there are in all.
std::u32string UnwritableCharacters(int nEncoding, std::u32string_view text,
                                    size_t nMax = SIZE_MAX, size_t* pnDistinct = nullptr);

// The status-bar notice for such a character, for example
// "中 cannot be written in Big5: typed as ?".
std::string UnwritableNotice(int nEncoding, char32_t ch);
