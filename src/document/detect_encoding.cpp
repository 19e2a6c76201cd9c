#include "document/detect_encoding.h"

#include <uchardet.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "framework/text/dbcs.h"
#include "framework/text/utf8_chars.h"

bool IsUtf8Text(const BYTE* lpText, DWORD n) {
    DWORD i = 0;
    while (i < n) {
        const int len = Utf8SequenceLength(lpText, i, n);
        if (len == 0)
            break;
        i += DWORD(len);
    }
    if (i == n)
        return true;
    // What is left must be the start of a sequence that the end cut: a lead
    // byte and continuation bytes that a longer text could complete.
    if (n - i >= 4)
        return false;
    BYTE full[4] = {lpText[i], 0x80, 0x80, 0x80};
    for (DWORD k = 1; k < n - i; ++k)
        full[k] = lpText[i + k];
    // The smallest continuation a lead byte allows (E0 needs A0, F0 90).
    if (n - i == 1 && full[0] == 0xE0)
        full[1] = 0xA0;
    else if (n - i == 1 && full[0] == 0xF0)
        full[1] = 0x90;
    const int len = Utf8SequenceLength(full, 0, 4);
    return len > int(n - i);
}

int EncodingOfCharsetName(const char* lpszCharset) {
    static constexpr struct {
        const char* name;
        int nEncoding;
    } kNames[] = {
        {"BIG5", ENC_BIG5},       {"BIG5-HKSCS", ENC_BIG5}, {"GB2312", ENC_GB},  {"GBK", ENC_GB},
        {"GB18030", ENC_GB},      {"EUC-CN", ENC_GB},       {"HZ-GB-2312", ENC_GB},
        {"SHIFT_JIS", ENC_SJIS},  {"SJIS", ENC_SJIS},       {"CP932", ENC_SJIS},
        {"WINDOWS-31J", ENC_SJIS}, {"EUC-KR", ENC_KSC},     {"UHC", ENC_KSC},    {"CP949", ENC_KSC},
    };
    // strcasecmp must not get null, so null goes straight to Latin-1.
    if (lpszCharset)
        for (const auto& n : kNames)
            if (strcasecmp(lpszCharset, n.name) == 0)
                return n.nEncoding;
    return ENC_LATIN1;
}

namespace {
// uchardet's answer for the first bytes; FALSE when it could not read them
// (an empty name is an answer: none it knows).
bool AskDetector(const BYTE* lpText, DWORD dwLength, std::string& name) {
    name.clear();
    uchardet_t ud = lpText ? uchardet_new() : nullptr;
    if (!ud)
        return false;
    const DWORD n = std::min(dwLength, DETECT_SAMPLE_BYTES);
    const bool bRead = uchardet_handle_data(ud, reinterpret_cast<const char*>(lpText), n) == 0;
    if (bRead) {
        uchardet_data_end(ud);
        if (const char* psz = uchardet_get_charset(ud))
            name = psz;
    }
    uchardet_delete(ud);
    return bRead;
}
}  // namespace

std::string DetectCharsetName(const BYTE* lpText, DWORD dwLength) {
    std::string name;
    AskDetector(lpText, dwLength, name);
    return name;
}

int DetectEncoding(const BYTE* lpText, DWORD dwLength) {
    const DWORD n = std::min(dwLength, DETECT_SAMPLE_BYTES);
    if (!lpText || std::none_of(lpText, lpText + n, [](BYTE b) { return b >= 0x80; }))
        return -1;
    if (IsUtf8Text(lpText, n))
        return ENC_UTF8;
    std::string name;
    return AskDetector(lpText, n, name) ? EncodingOfCharsetName(name.c_str()) : -1;
}

const char* EncodingToolName(int nEncoding) {
    switch (nEncoding) {
    case ENC_BIG5: return "big5";
    case ENC_GB: return "gb";
    case ENC_SJIS: return "sjis";
    case ENC_KSC: return "ksc";
    case ENC_PROPRIETARY: return "proprietary";
    case ENC_UTF8: return "utf8";
    default: return "latin1";
    }
}
