#include "framework/unwritable_text.h"

#include "framework/afx_ids.h"
#include "framework/app.h"
#include "framework/text_decoder.h"
#include "framework/translation.h"

#include <utility>

char32_t FirstUnwritable(int nEncoding, std::u32string_view text) {
    CTextDecoder& decoder = GetTextDecoder(nEncoding);
    for (char32_t c : text) {
        // A question mark of the user's own is written as itself.
        if (c == U'?')
            continue;
        if (decoder.Encode(std::u32string_view(&c, 1)) == "?")
            return c;
    }
    return 0;
}

std::string UnwritableNotice(int nEncoding, char32_t ch) {
    // "%1 cannot be written in %2: typed as ?", the character and the encoding.
    std::string text = AfxTr("%1 cannot be written in %2: typed as ?");
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"%1", Utf8FromCodePoints(std::u32string_view(&ch, 1))},
                                     {"%2", AfxLoadString(afx::AFX_IDS_ENCODING_NAME + UINT(nEncoding))}}) {
        std::string::size_type at = text.find(key);
        if (at != std::string::npos)
            text.replace(at, key.size(), value);
    }
    return text;
}
