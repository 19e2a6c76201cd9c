/*
 * Turns document bytes into code points and back for one encoding at a time, and holds the plain
 * UTF-8 helpers that do the same without a decoder. A decoder asks its charset table, or the UTF-8
 * rule when its encoding is UTF-8, and remembers UTF-8 clusters and encoded characters so that
 * repeated requests are lookups. Undecodable bytes come out as U+FFFD and unencodable characters
 * as '?', with no count kept. GetTextDecoder hands out one shared decoder per encoding from the
 * current context.
 */
#include "framework/text/text_decoder.h"

#include <array>

#include "framework/base/context.h"
#include "framework/text/utf8_chars.h"

namespace {
// Two entries, because DecodeUnit returns a view of one U+FFFD per byte of an undecodable table
// unit; such a unit must not be longer than 2 bytes.
constexpr char32_t kReplacement[2] = {REPLACEMENT_CHAR, REPLACEMENT_CHAR};
}  // namespace

const char* CTextDecoder::CharsetName(int nEncoding) { return CCharsetTable::CharsetName(nEncoding); }

CTextDecoder::CTextDecoder(int nEncoding)
    : m_nEncoding(nEncoding), m_table(GetCharsetTable(nEncoding)) {}

CTextDecoder::~CTextDecoder() = default;

// A UTF-8 unit is a cluster of any length: its code points, a byte that
// starts no well-formed sequence as U+FFFD. Kept so that the view stays
// valid.
std::u32string_view CTextDecoder::DecodeUtf8Unit(const BYTE* p, int nLen) {
    // The whole cluster is the key, so a cluster that recurs is decoded once.
    const std::string key(reinterpret_cast<const char*>(p), size_t(nLen));
    auto it = m_clusters.find(key);
    if (it == m_clusters.end()) {
        std::u32string cps;
        for (DWORD i = 0; i < DWORD(nLen);) {
            const int len = Utf8SequenceLength(p, i, DWORD(nLen));
            // A bad byte gives one U+FFFD and a step of one, so a cut sequence such as E4 B8 gives
            // two.
            cps.push_back(len > 0 ? Utf8CodePoint(p + i, len) : REPLACEMENT_CHAR);
            i += DWORD(len > 0 ? len : 1);
        }
        it = m_clusters.emplace(key, std::move(cps)).first;
    }
    return it->second;
}

std::u32string_view CTextDecoder::DecodeUnit(const BYTE* p, int nLen) {
    // A single ASCII byte takes the table even in UTF-8, which keeps the most frequent case out of
    // the cluster map. p[0] is read, so nLen must be at least 1.
    if (m_nEncoding == ENC_UTF8 && (nLen > 1 || p[0] >= 0x80))
        return DecodeUtf8Unit(p, nLen);
    std::u32string_view cps = m_table.DecodeUnit(p, nLen);
    if (cps.empty())
        return {kReplacement, size_t(nLen)};
    return cps;
}

std::u32string CTextDecoder::Decode(const BYTE* text, DWORD n) {
    std::u32string out;
    out.reserve(n);
    for (DWORD i = 0; i < n;) {
        // Walks unit by unit, so a byte pair is not split; each unit is decoded on its own.
        int len = DbcsUnitLength(m_nEncoding, text, i, n);
        out.append(DecodeUnit(text + i, len));
        i += DWORD(len);
    }
    return out;
}

const std::string& CTextDecoder::EncodeChar(char32_t c) {
    auto it = m_encoded.find(c);
    // An empty result is stored too, so a character without a form is looked up in the table once.
    if (it == m_encoded.end()) {
        std::string bytes;
        if (m_nEncoding == ENC_UTF8) {
            // UTF-8 writes every character; a surrogate or a number beyond
            // Unicode is none.
            if (!((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)) {
                char buf[4];
                bytes.assign(buf, size_t(PutUtf8(c, buf) - buf));
            }
        } else {
            bytes = std::string(m_table.EncodeChar(c));
        }
        it = m_encoded.emplace(c, std::move(bytes)).first;
    }
    return it->second;
}

std::string CTextDecoder::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // A two-code-point unit is tried before the single character, and the extra ++i skips its
        // second half. If the pair has no unit, c is encoded alone and the next character gets its
        // own turn.
        if (m_nEncoding != ENC_UTF8 && i + 1 < text.size() && m_table.StartsSequence(c)) {
            const std::string_view unit = m_table.EncodeSequence(c, text[i + 1]);
            if (!unit.empty()) {
                out += unit;
                ++i;
                continue;
            }
        }
        const std::string& bytes = EncodeChar(c);
        if (bytes.empty())
            out += '?';
        else
            out += bytes;
    }
    return out;
}

int Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Writes 1 to 4 bytes without checking c or the room, and returns the place behind the last one.
// The lead byte takes the top bits and each further byte takes six: U+4E2D gives E4 B8 AD.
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
        // The lead byte gives the length; 0 marks a byte that cannot lead, such as a stray
        // continuation byte.
        const int n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3
                                    : (b & 0xF8) == 0xF0 ? 4 : 0;
        char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        bool ok = n > 0 && i + size_t(n) <= text.size();
        for (int k = 1; ok && k < n; ++k) {
            const unsigned char t = static_cast<unsigned char>(text[i + size_t(k)]);
            // The loop stops at the first byte that is not a continuation.
            ok = (t & 0xC0) == 0x80;
            c = c << 6 | (t & 0x3F);
        }
        // Each length has a smallest value it may carry. C0 80 gives 0, below 0x80, and is
        // refused; both its bytes then become U+FFFD.
        if (ok && n > 1 && (c < (n == 2 ? 0x80u : n == 3 ? 0x800u : 0x10000u) || c > 0x10FFFF))
            ok = false;  // overlong or beyond Unicode
        out.push_back(ok ? c : REPLACEMENT_CHAR);
        // After a failure only one byte is skipped, so a good character right behind a broken lead
        // is still found.
        i += ok ? size_t(n) : 1;
    }
    return out;
}

namespace {
// Held by the context through its CContextPart base, one slot for each encoding number.
struct CTextDecoders : CContextPart {
    std::array<std::unique_ptr<CTextDecoder>, ENC_COUNT> decoders;
};
}  // namespace

// A number out of range gets the Latin-1 decoder instead of failing. The reference stays good as
// long as the context keeps its decoders.
CTextDecoder& GetTextDecoder(int nEncoding) {
    // Made on first use and kept by the context: the process's own is never
    // destroyed, so that no destructor that runs at exit (of a global object,
    // in any order) can find one gone.
    if (nEncoding < 0 || nEncoding >= ENC_COUNT)
        nEncoding = ENC_LATIN1;
    std::unique_ptr<CContextPart>& pPart = AfxGetContext().m_pTextDecoders;
    if (!pPart)
        pPart = std::make_unique<CTextDecoders>();
    // The cast relies on this slot of the context holding a CTextDecoders, which is what is put
    // there above when it is empty.
    std::unique_ptr<CTextDecoder>& pDecoder = static_cast<CTextDecoders&>(*pPart).decoders[size_t(nEncoding)];
    if (!pDecoder)
        pDecoder = std::make_unique<CTextDecoder>(nEncoding);
    return *pDecoder;
}
