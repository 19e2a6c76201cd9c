#include "document/file_charset.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "document/detect_encoding.h"
#include "framework/text/dbcs.h"
#include "framework/text/text_conversion.h"

namespace {

bool StartsWith(const BYTE* p, DWORD n, const char* prefix, DWORD len) {
    return n >= len && std::memcmp(p, prefix, len) == 0;
}

// A byte-order mark of UTF-32 or UTF-16 (the longer first: FF FE 00 00 is
// UTF-32LE). iconv's "UTF-16" and "UTF-32" read the mark and drop it.
bool ByteOrderMark(const BYTE* p, DWORD n, CFileCharset& cs) {
    static constexpr struct {
        const char* mark;
        DWORD len;
        const char* name;
        const char* shown;
    } kMarks[] = {
        {"\xFF\xFE\x00\x00", 4, "UTF-32", "UTF-32LE"},
        {"\x00\x00\xFE\xFF", 4, "UTF-32", "UTF-32BE"},
        {"\xFF\xFE", 2, "UTF-16", "UTF-16LE"},
        {"\xFE\xFF", 2, "UTF-16", "UTF-16BE"},
    };
    for (const auto& m : kMarks) {
        if (StartsWith(p, n, m.mark, m.len)) {
            cs = {m.name, m.shown, -1};
            return true;
        }
    }
    return false;
}

// ISO-2022 text is 7-bit and switches sets with ESC sequences: ESC $ B,
// ESC $ @, ESC ( B, ESC ( J for Japanese mail (with ESC $ ( D, JIS X 0212,
// the -2 form; with ESC ( I, half-width katakana, the -3 form), ESC $ ) C
// announcing Korean, ESC $ ) A or G announcing Chinese.
bool Iso2022(const BYTE* p, DWORD n, CFileCharset& cs) {
    if (std::any_of(p, p + n, [](BYTE b) { return b >= 0x80; }))
        return false;
    bool bJapanese = false, bJis2 = false, bJis3 = false;
    for (DWORD i = 0; i + 2 < n; ++i) {
        if (p[i] != 0x1B)
            continue;
        const BYTE a = p[i + 1], b = p[i + 2];
        const BYTE c = i + 3 < n ? p[i + 3] : 0;
        if (a == '$' && b == ')' && c == 'C') {
            cs = {"ISO-2022-KR", "ISO-2022-KR", ENC_KSC};
            return true;
        }
        if (a == '$' && b == ')' && (c == 'A' || c == 'G')) {
            cs = {"ISO-2022-CN", "ISO-2022-CN", ENC_GB};
            return true;
        }
        if ((a == '$' && (b == 'B' || b == '@')) || (a == '(' && (b == 'B' || b == 'J')))
            bJapanese = true;
        else if (a == '$' && b == '(' && c == 'D')
            bJapanese = bJis2 = true;
        else if (a == '(' && b == 'I')
            bJapanese = bJis3 = true;
    }
    if (!bJapanese)
        return false;
    const char* name = bJis2 ? "ISO-2022-JP-2" : bJis3 ? "ISO-2022-JP-3" : "ISO-2022-JP";
    cs = {name, "ISO-2022-JP", ENC_SJIS};
    return true;
}

// The detector's names that one of the editor's encodings reads as they are.
bool ReadAsItIs(const std::string& name) {
    static constexpr const char* kNames[] = {
        "ASCII", "UTF-8", "WINDOWS-1252", "ISO-8859-1", "BIG5", "GB2312", "GBK",
        "SHIFT_JIS", "EUC-KR", "UHC", "CP932", "CP949",
    };
    return name.empty() ||
           std::any_of(std::begin(kNames), std::end(kNames),
                       [&](const char* n) { return strcasecmp(n, name.c_str()) == 0; });
}

int NearestOf(const std::string& name) {
    static constexpr struct {
        const char* name;
        int nEncoding;
    } kNearest[] = {
        {"EUC-JP", ENC_SJIS}, {"GB18030", ENC_GB}, {"HZ-GB-2312", ENC_GB}, {"EUC-TW", ENC_BIG5},
    };
    for (const auto& k : kNearest)
        if (strcasecmp(k.name, name.c_str()) == 0)
            return k.nEncoding;
    return -1;
}

}  // namespace

CFileCharset ForeignCharsetOf(const BYTE* p, DWORD n) {
    CFileCharset cs;
    if (!p || n == 0)
        return cs;
    n = std::min(n, DETECT_SAMPLE_BYTES);
    if (ByteOrderMark(p, n, cs) || Iso2022(p, n, cs))
        return cs;
    const std::string name = DetectCharsetName(p, n);
    if (ReadAsItIs(name))
        return cs;
    return {name, name, NearestOf(name)};
}

CFileCharset MisreadCharsetOf(const BYTE* p, DWORD n, int nShown) {
    if (!p)
        return {};
    n = std::min(n, DETECT_SAMPLE_BYTES);
    // Plain ASCII and UTF-8 read the same in the charset named.
    if (std::none_of(p, p + n, [](BYTE b) { return b >= 0x80; }) || IsUtf8Text(p, n))
        return {};
    const std::string name = DetectCharsetName(p, n);
    if (ReadAsItIs(name))
        return {};
    const std::string_view text(reinterpret_cast<const char*>(p), n);
    bool bNamed = false, bShown = false;
    const std::string named = ConvertText(TextCharset::Named(name), TextCharset::Encoding(ENC_UTF8), text,
                                          nullptr, "?", 0, &bNamed);
    if (nShown < 0)
        nShown = EncodingOfCharsetName(name.c_str());
    const std::string shown = ConvertText(TextCharset::Encoding(nShown),
                                          TextCharset::Encoding(ENC_UTF8), text, nullptr, "?", 0, &bShown);
    if (!bNamed || (bShown && named == shown))
        return {};
    return {name, name, NearestOf(name)};
}
