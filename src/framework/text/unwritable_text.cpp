#include "framework/text/unwritable_text.h"

#include <unordered_set>

#include "framework/base/afx_ids.h"
#include "framework/base/format_text.h"
#include "framework/i18n/string_table.h"
#include "framework/i18n/translation.h"
#include "framework/text/charset_table.h"
#include "framework/text/dbcs.h"
#include "framework/text/text_decoder.h"

namespace {

// Calls fn for each character of text that Encode writes as '?', in order;
// stops when fn returns false. Two code points the table writes as one unit
// (a Big5-HKSCS letter with its mark) are written.
template <typename Fn>
void ForEachUnwritable(int nEncoding, std::u32string_view text, Fn fn) {
    CTextDecoder& decoder = GetTextDecoder(nEncoding);
    const CCharsetTable& table = GetCharsetTable(nEncoding);
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // A question mark of the user's own is written as itself.
        if (c == U'?')
            continue;
        if (nEncoding != ENC_UTF8 && i + 1 < text.size() && table.StartsSequence(c) &&
            !table.EncodeSequence(c, text[i + 1]).empty()) {
            ++i;
            continue;
        }
        if (decoder.EncodeChar(c).empty() && !fn(c))
            return;
    }
}

}  // namespace

char32_t FirstUnwritable(int nEncoding, std::u32string_view text) {
    char32_t first = 0;
    ForEachUnwritable(nEncoding, text, [&](char32_t c) {
        first = c;
        return false;
    });
    return first;
}

std::u32string UnwritableCharacters(int nEncoding, std::u32string_view text, size_t nMax,
                                    size_t* pnDistinct) {
    std::u32string found;
    size_t nDistinct = 0;
    std::unordered_set<char32_t> seen;
    ForEachUnwritable(nEncoding, text, [&](char32_t c) {
        if (seen.insert(c).second) {
            ++nDistinct;
            if (found.size() < nMax)
                found.push_back(c);
        }
        return true;
    });
    if (pnDistinct)
        *pnDistinct = nDistinct;
    return found;
}

std::string UnwritableNotice(int nEncoding, char32_t ch) {
    return FormatText(AfxTr("%1 cannot be written in %2: typed as ?"),
                      {Utf8FromCodePoints(std::u32string_view(&ch, 1)),
                       AfxLoadString(afx::AFX_IDS_ENCODING_NAME + UINT(nEncoding))});
}
