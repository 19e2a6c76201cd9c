#include "framework/text_decoder.h"

#include <iconv.h>

#include <algorithm>

namespace {

// Table slot values besides a single code point (code points end at 0x10FFFF).
constexpr char32_t SLOT_EMPTY = 0xFFFFFFFF;  // not decoded yet
constexpr char32_t SLOT_BAD = 0xFFFFFFFE;    // does not decode
constexpr char32_t SLOT_MULTI = 0x80000000;  // | index into m_multi

const iconv_t NO_ICONV = reinterpret_cast<iconv_t>(-1);

constexpr char32_t kReplacement[2] = {REPLACEMENT_CHAR, REPLACEMENT_CHAR};

iconv_t Handle(void* h) { return static_cast<iconv_t>(h); }

char32_t ReadUtf32Le(const unsigned char* p) {
    return char32_t(p[0]) | char32_t(p[1]) << 8 | char32_t(p[2]) << 16 | char32_t(p[3]) << 24;
}

void WriteUtf32Le(char32_t c, char* p) {
    p[0] = char(c & 0xFF);
    p[1] = char((c >> 8) & 0xFF);
    p[2] = char((c >> 16) & 0xFF);
    p[3] = char((c >> 24) & 0xFF);
}

bool IsCombiningMark(char32_t c) { return c >= 0x0300 && c <= 0x036F; }

}  // namespace

const char* CTextDecoder::CharsetName(int nEncoding) {
    switch (nEncoding) {
    case ENC_BIG5: return "BIG5-HKSCS";
    case ENC_GB: return "GBK";
    case ENC_SJIS: return "CP932";
    case ENC_KSC: return "CP949";
    case ENC_PROPRIETARY: return "GBK";  // no public table: shown through GBK
    default: return "CP1252";
    }
}

CTextDecoder::CTextDecoder(int nEncoding) : m_nEncoding(nEncoding) {
    const char* charset = CharsetName(nEncoding);
    m_hDecode = iconv_open("UTF-32LE", charset);
    m_hEncode = iconv_open(charset, "UTF-32LE");
    std::fill(std::begin(m_singles), std::end(m_singles), SLOT_EMPTY);
}

CTextDecoder::~CTextDecoder() {
    if (Handle(m_hDecode) != NO_ICONV)
        iconv_close(Handle(m_hDecode));
    if (Handle(m_hEncode) != NO_ICONV)
        iconv_close(Handle(m_hEncode));
}

// Decodes one unit with iconv; false when the bytes are not one complete,
// valid sequence of the character set.
bool CTextDecoder::ConvertUnit(const BYTE* p, int nLen, std::u32string& out) {
    out.clear();
    iconv_t cd = Handle(m_hDecode);
    if (cd == NO_ICONV) {
        // Without the character set only ASCII can be shown.
        if (nLen != 1 || p[0] >= 0x80)
            return false;
        out.push_back(p[0]);
        return true;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {char(p[0]), nLen > 1 ? char(p[1]) : '\0'};
    char* pIn = in;
    size_t inLeft = size_t(nLen);
    unsigned char buf[64];
    char* pOut = reinterpret_cast<char*>(buf);
    size_t outLeft = sizeof buf;
    if (iconv(cd, &pIn, &inLeft, &pOut, &outLeft) == size_t(-1) || inLeft != 0)
        return false;
    if (iconv(cd, nullptr, nullptr, &pOut, &outLeft) == size_t(-1))
        return false;
    size_t nBytes = sizeof buf - outLeft;
    for (size_t i = 0; i + 4 <= nBytes; i += 4)
        out.push_back(ReadUtf32Le(buf + i));
    return !out.empty();
}

std::u32string_view CTextDecoder::View(char32_t& slot, const BYTE* p, int nLen) {
    if (slot == SLOT_EMPTY) {
        std::u32string cps;
        if (!ConvertUnit(p, nLen, cps)) {
            slot = SLOT_BAD;
        } else if (cps.size() == 1) {
            slot = cps[0];
        } else {
            slot = SLOT_MULTI | char32_t(m_multi.size());
            m_multi.push_back(std::move(cps));
        }
    }
    if (slot == SLOT_BAD)
        return {kReplacement, size_t(nLen)};
    if (slot & SLOT_MULTI)
        return m_multi[slot & ~SLOT_MULTI];
    return {&slot, 1};
}

std::u32string_view CTextDecoder::DecodeUnit(const BYTE* p, int nLen) {
    if (nLen == 2) {
        if (!m_pairs) {
            m_pairs = std::make_unique<char32_t[]>(65536);
            std::fill(m_pairs.get(), m_pairs.get() + 65536, SLOT_EMPTY);
        }
        return View(m_pairs[p[0] << 8 | p[1]], p, 2);
    }
    return View(m_singles[p[0]], p, 1);
}

std::u32string CTextDecoder::Decode(const BYTE* text, DWORD n) {
    std::u32string out;
    out.reserve(n);
    for (DWORD i = 0; i < n;) {
        int len = DbcsUnitLength(m_nEncoding, text, i, n);
        out.append(DecodeUnit(text + i, len));
        i += DWORD(len);
    }
    return out;
}

// The bytes of nCount code points taken as one character, or empty when the
// encoding cannot hold them as one character of the document.
std::string CTextDecoder::EncodeOne(const char32_t* cps, int nCount) {
    iconv_t cd = Handle(m_hEncode);
    if (cd == NO_ICONV) {
        if (nCount == 1 && cps[0] < 0x80)
            return std::string(1, char(cps[0]));
        return {};
    }
    if (nCount < 1 || nCount > 2)
        return {};
    char in[8];
    for (int i = 0; i < nCount; i++)
        WriteUtf32Le(cps[i], in + 4 * i);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* pIn = in;
    size_t inLeft = size_t(4 * nCount);
    char buf[16];
    char* pOut = buf;
    size_t outLeft = sizeof buf;
    if (iconv(cd, &pIn, &inLeft, &pOut, &outLeft) == size_t(-1) || inLeft != 0)
        return {};
    // Big5-HKSCS holds a letter back to see whether an accent follows.
    if (iconv(cd, nullptr, nullptr, &pOut, &outLeft) == size_t(-1))
        return {};
    std::string bytes(buf, sizeof buf - outLeft);
    if (bytes.empty() || bytes.size() > 2)
        return {};
    if (bytes.size() == 2 &&
        !IsDoubleBytePair(m_nEncoding, BYTE(bytes[0]), BYTE(bytes[1])))
        return {};
    // In a double-byte encoding the document pairs a high single byte with a
    // following high byte, so such a character (half-width katakana, GBK's
    // 0x80 euro sign) would not stay one character.
    if (bytes.size() == 1 && BYTE(bytes[0]) >= 0x80 && m_nEncoding != ENC_LATIN1)
        return {};
    return bytes;
}

// A pair the pairing rule accepts that decodes to c alone, found in the
// decoding tables (filled completely the first time this is needed).
std::string CTextDecoder::EncodeByTable(char32_t c) {
    if (m_nEncoding == ENC_LATIN1)
        return {};
    if (!m_bReverseBuilt) {
        m_bReverseBuilt = true;
        for (int b1 = 0x80; b1 < 0x100; b1++) {
            for (int b2 = 0x40; b2 < 0x100; b2++) {
                const BYTE pair[2] = {BYTE(b1), BYTE(b2)};
                if (!IsDoubleBytePair(m_nEncoding, pair[0], pair[1]))
                    continue;
                std::u32string_view cps = DecodeUnit(pair, 2);
                if (cps.size() == 1 && cps[0] != REPLACEMENT_CHAR)
                    m_reverse.emplace(cps[0], WORD(b1 << 8 | b2));
            }
        }
    }
    auto it = m_reverse.find(c);
    if (it == m_reverse.end())
        return {};
    return {char(it->second >> 8), char(it->second & 0xFF)};
}

std::string CTextDecoder::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); i++) {
        // A letter and its accent may be one character (Big5-HKSCS).
        if (i + 1 < text.size() && IsCombiningMark(text[i + 1])) {
            std::string both = EncodeOne(&text[i], 2);
            if (!both.empty()) {
                out += both;
                i++;
                continue;
            }
        }
        auto it = m_encoded.find(text[i]);
        if (it == m_encoded.end()) {
            std::string bytes = EncodeOne(&text[i], 1);
            if (bytes.empty())
                bytes = EncodeByTable(text[i]);
            it = m_encoded.emplace(text[i], bytes.empty() ? std::string("?") : bytes).first;
        }
        out += it->second;
    }
    return out;
}

CTextDecoder& GetTextDecoder(int nEncoding) {
    // Made on first use and never destroyed, so that no destructor that runs
    // at exit (of a global object, in any order) can find one gone. They
    // stay reachable through this table until the process ends.
    static constinit CTextDecoder* decoders[ENC_COUNT] = {};
    if (nEncoding < 0 || nEncoding >= ENC_COUNT)
        nEncoding = ENC_LATIN1;
    if (!decoders[nEncoding])
        decoders[nEncoding] = new CTextDecoder(nEncoding);
    return *decoders[nEncoding];
}
