#include "framework/unwritable_text.h"

#include "framework/dbcs.h"
#include "framework/text_decoder.h"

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

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string UnwritableNotice(int nEncoding, char32_t ch) {
    std::string text;
    AppendUtf8(text, ch);
    return text + " cannot be written in " + EncodingShortName(nEncoding) + ": typed as ?";
}

const char* EncodingShortName(int nEncoding) {
    switch (nEncoding) {
    case ENC_BIG5: return "Big5";
    case ENC_GB: return "GB";
    case ENC_SJIS: return "Shift JIS";
    case ENC_KSC: return "KSC";
    case ENC_PROPRIETARY: return "Proprietary";
    default: return "Latin-1";
    }
}
