#include "framework/text_decoder.h"

#include <iconv.h>

#include <algorithm>
#include <array>

#include "framework/context.h"
#include "framework/utf8_chars.h"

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

}  // namespace

const char* CTextDecoder::CharsetName(int nEncoding) {
    switch (nEncoding) {
    case ENC_BIG5: return "BIG5-HKSCS";
    case ENC_GB: return "GBK";
    case ENC_SJIS: return "CP932";
    case ENC_KSC: return "CP949";
    case ENC_PROPRIETARY: return "GBK";  // no public table: shown through GBK
    case ENC_UTF8: return "UTF-8";
    default: return "CP1252";
    }
}

const char* CTextDecoder::CommonCharsetName(int nEncoding) {
    switch (nEncoding) {
    case ENC_BIG5: return "CP950";
    case ENC_GB: return "CP936";
    case ENC_SJIS: return "CP932";
    case ENC_KSC: return "CP949";
    case ENC_PROPRIETARY: return "CP936";  // shown through GBK, so typed as GB
    case ENC_UTF8: return "UTF-8";
    default: return "CP1252";
    }
}

CTextDecoder::CTextDecoder(int nEncoding) : m_nEncoding(nEncoding) {
    m_hDecode = iconv_open("UTF-32LE", CharsetName(nEncoding));
    m_hEncode = iconv_open(CommonCharsetName(nEncoding), "UTF-32LE");
    m_hCommon = iconv_open("UTF-32LE", CommonCharsetName(nEncoding));
    std::fill(std::begin(m_singles), std::end(m_singles), SLOT_EMPTY);
}

CTextDecoder::~CTextDecoder() {
    if (Handle(m_hDecode) != NO_ICONV)
        iconv_close(Handle(m_hDecode));
    if (Handle(m_hEncode) != NO_ICONV)
        iconv_close(Handle(m_hEncode));
    if (Handle(m_hCommon) != NO_ICONV)
        iconv_close(Handle(m_hCommon));
}

// Decodes one unit with iconv (through the display character set, or the
// common code page with bCommon); false when the bytes are not one complete,
// valid sequence of the character set.
bool CTextDecoder::ConvertUnit(const BYTE* p, int nLen, std::u32string& out, bool bCommon) {
    out.clear();
    iconv_t cd = Handle(bCommon ? m_hCommon : m_hDecode);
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
        // A pair the display set lacks is shown as the common code page reads
        // it, so that every character typed shows as itself (CP950's euro
        // sign, for one, is not in Big5-HKSCS).
        if (!ConvertUnit(p, nLen, cps) && (nLen != 2 || !ConvertUnit(p, nLen, cps, true))) {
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

// A UTF-8 unit is a cluster of any length: its code points, a byte that
// starts no well-formed sequence as U+FFFD. Kept so that the view stays
// valid.
std::u32string_view CTextDecoder::DecodeUtf8Unit(const BYTE* p, int nLen) {
    const std::string key(reinterpret_cast<const char*>(p), size_t(nLen));
    auto it = m_clusters.find(key);
    if (it == m_clusters.end()) {
        std::u32string cps;
        for (DWORD i = 0; i < DWORD(nLen);) {
            const int len = Utf8SequenceLength(p, i, DWORD(nLen));
            cps.push_back(len > 0 ? Utf8CodePoint(p + i, len) : REPLACEMENT_CHAR);
            i += DWORD(len > 0 ? len : 1);
        }
        it = m_clusters.emplace(key, std::move(cps)).first;
    }
    return it->second;
}

std::u32string_view CTextDecoder::DecodeUnit(const BYTE* p, int nLen) {
    if (m_nEncoding == ENC_UTF8 && (nLen > 1 || p[0] >= 0x80))
        return DecodeUtf8Unit(p, nLen);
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

// The bytes of c in the common code page, or empty when it has none that the
// document would read back as one character.
std::string CTextDecoder::EncodeOne(char32_t c) {
    // UTF-8 writes every character; a surrogate or a number beyond Unicode
    // is none.
    if (m_nEncoding == ENC_UTF8) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return {};
        char buf[4];
        return std::string(buf, size_t(PutUtf8(c, buf) - buf));
    }
    iconv_t cd = Handle(m_hEncode);
    if (cd == NO_ICONV) {
        if (c < 0x80)
            return std::string(1, char(c));
        return {};
    }
    char in[4];
    WriteUtf32Le(c, in);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* pIn = in;
    size_t inLeft = sizeof in;
    char buf[16];
    char* pOut = buf;
    size_t outLeft = sizeof buf;
    if (iconv(cd, &pIn, &inLeft, &pOut, &outLeft) == size_t(-1) || inLeft != 0)
        return {};
    if (iconv(cd, nullptr, nullptr, &pOut, &outLeft) == size_t(-1))
        return {};
    std::string bytes(buf, sizeof buf - outLeft);
    if (bytes.empty() || bytes.size() > 2)
        return {};
    if (bytes.size() == 2 &&
        !IsDoubleBytePair(m_nEncoding, BYTE(bytes[0]), BYTE(bytes[1])))
        return {};
    // In a double-byte encoding the document pairs a high single byte with a
    // following high byte, so such a character (half-width katakana, CP936's
    // 0x80 euro sign) would not stay one character.
    if (bytes.size() == 1 && BYTE(bytes[0]) >= 0x80 && m_nEncoding != ENC_LATIN1)
        return {};
    return bytes;
}

// A pair the pairing rule accepts that the common code page decodes to c
// alone (the table is filled completely the first time this is needed).
std::string CTextDecoder::EncodeByTable(char32_t c) {
    if (m_nEncoding == ENC_LATIN1 || m_nEncoding == ENC_UTF8)
        return {};
    if (!m_bReverseBuilt) {
        m_bReverseBuilt = true;
        std::u32string cps;
        for (int b1 = 0x80; b1 < 0x100; b1++) {
            for (int b2 = 0x40; b2 < 0x100; b2++) {
                const BYTE pair[2] = {BYTE(b1), BYTE(b2)};
                if (!IsDoubleBytePair(m_nEncoding, pair[0], pair[1]))
                    continue;
                if (ConvertUnit(pair, 2, cps, true) && cps.size() == 1)
                    m_reverse.emplace(cps[0], WORD(b1 << 8 | b2));
            }
        }
    }
    auto it = m_reverse.find(c);
    if (it == m_reverse.end())
        return {};
    return {char(it->second >> 8), char(it->second & 0xFF)};
}

const std::string& CTextDecoder::EncodeChar(char32_t c) {
    auto it = m_encoded.find(c);
    if (it == m_encoded.end()) {
        std::string bytes = EncodeOne(c);
        if (bytes.empty())
            bytes = EncodeByTable(c);
        it = m_encoded.emplace(c, std::move(bytes)).first;
    }
    return it->second;
}

std::string CTextDecoder::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char32_t c : text) {
        const std::string& bytes = EncodeChar(c);
        if (bytes.empty())
            out += '?';
        else
            out += bytes;
    }
    return out;
}

int Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

char* PutUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

std::string Utf8FromCodePoints(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        char buf[4];
        out.append(buf, size_t(PutUtf8(c, buf) - buf));
    }
    return out;
}

std::u32string CodePointsFromUtf8(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const int n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3
                                    : (b & 0xF8) == 0xF0 ? 4 : 0;
        char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        bool ok = n > 0 && i + size_t(n) <= text.size();
        for (int k = 1; ok && k < n; ++k) {
            const unsigned char t = static_cast<unsigned char>(text[i + size_t(k)]);
            ok = (t & 0xC0) == 0x80;
            c = c << 6 | (t & 0x3F);
        }
        if (ok && n > 1 && (c < (n == 2 ? 0x80u : n == 3 ? 0x800u : 0x10000u) || c > 0x10FFFF))
            ok = false;  // overlong or beyond Unicode
        out.push_back(ok ? c : REPLACEMENT_CHAR);
        i += ok ? size_t(n) : 1;
    }
    return out;
}

namespace {
struct CTextDecoders : CContextPart {
    std::array<std::unique_ptr<CTextDecoder>, ENC_COUNT> decoders;
};
}  // namespace

CTextDecoder& GetTextDecoder(int nEncoding) {
    // Made on first use and kept by the context: the process's own is never
    // destroyed, so that no destructor that runs at exit (of a global object,
    // in any order) can find one gone.
    if (nEncoding < 0 || nEncoding >= ENC_COUNT)
        nEncoding = ENC_LATIN1;
    std::unique_ptr<CContextPart>& pPart = AfxGetContext().m_pTextDecoders;
    if (!pPart)
        pPart = std::make_unique<CTextDecoders>();
    std::unique_ptr<CTextDecoder>& pDecoder = static_cast<CTextDecoders&>(*pPart).decoders[size_t(nEncoding)];
    if (!pDecoder)
        pDecoder = std::make_unique<CTextDecoder>(nEncoding);
    return *pDecoder;
}
