/*
 * Finds the characters an encoding's common code page cannot hold, by encoding each one alone and
 * looking for the '?' that Encode puts in its place, and words the notice about one.
 */
#include "framework/unwritable_text.h"

#include <unordered_set>

#include "framework/afx_ids.h"
#include "framework/app.h"
#include "framework/format_text.h"
#include "framework/text_decoder.h"
#include "framework/translation.h"


char32_t FirstUnwritable(int nEncoding, std::u32string_view text) {
    CTextDecoder& decoder = GetTextDecoder(nEncoding);
    for (char32_t c : text) {
        // A question mark of the user's own is written as itself.
        if (c == U'?')
            continue;
        // The user's own question mark was skipped above, so "?" here can only mean a
        // substitution.
        if (decoder.Encode(std::u32string_view(&c, 1)) == "?")
            return c;
    }
    return 0;
}

std::u32string UnwritableCharacters(int nEncoding, std::u32string_view text, size_t nMax,
                                    size_t* pnDistinct) {
    CTextDecoder& decoder = GetTextDecoder(nEncoding);
    std::u32string found;
    size_t nDistinct = 0;
    std::unordered_set<char32_t> seen;
    for (char32_t c : text) {
        if (c == U'?' || decoder.Encode(std::u32string_view(&c, 1)) != "?")
            continue;
        if (!seen.insert(c).second)
            continue;
        // Counted past nMax too: with nMax 2 and three different unwritable characters, the result
        // holds two and *pnDistinct is 3.
        ++nDistinct;
        if (found.size() < nMax)
            found.push_back(c);
    }
    if (pnDistinct)
        *pnDistinct = nDistinct;
    return found;
}

std::string UnwritableNotice(int nEncoding, char32_t ch) {
    return FormatText(AfxTr("%1 cannot be written in %2: typed as ?"),
                      {Utf8FromCodePoints(std::u32string_view(&ch, 1)),
                       AfxLoadString(afx::AFX_IDS_ENCODING_NAME + UINT(nEncoding))});
}
