/*
 * Builds the list for the user from the distinct characters that UnwritableCharacters returns,
 * separated by spaces, and adds a count when there are more than the limit.
 */
#include "view/unwritable_names.h"

#include "framework/base/format_text.h"
#include "framework/i18n/translation.h"
#include "framework/text/text_decoder.h"
#include "framework/text/unwritable_text.h"

namespace {
// Enough to see what is meant; a long list would not fit a message.
constexpr size_t NAMED_AT_MOST = 8;
}  // namespace

std::string NameUnwritable(int nEncoding, const std::u32string& text) {
    size_t nDistinct = 0;
    const std::u32string named = UnwritableCharacters(nEncoding, text, NAMED_AT_MOST, &nDistinct);
    std::string list;
    for (char32_t c : named) {
        if (!list.empty())
            list += ' ';
        list += Utf8FromCodePoints(std::u32string(1, c));
    }
    // With 11 distinct characters, 8 are named and the count says 3 more.
    if (nDistinct > named.size())
        list = FormatText(AfxTr("%1 and %2 more"), {list, std::to_string(nDistinct - named.size())});
    return list;
}
