// Display decoding of document bytes, and encoding of typed text.
//
// The text stays bytes in its legacy encoding; only what is shown is decoded.
// A run is split into one- and two-byte units by DbcsUnitLength, the same
// rule the document uses, and each unit is decoded on its own through iconv:
// Western as CP1252, Big5 as BIG5-HKSCS, GB as GBK, Shift JIS as CP932, KSC
// as CP949, and the proprietary encoding, which has no public table, as GBK.
// A unit that does not decode shows as one U+FFFD per byte.
//
// Each decoder opens its iconv handles once and caches every decoded unit in
// flat tables (256 singles, 65,536 pairs) filled on first use. Decoders are
// meant for the user-interface thread only.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/dbcs.h"
#include "framework/types.h"

constexpr char32_t REPLACEMENT_CHAR = 0xFFFD;

class CTextDecoder {
public:
    explicit CTextDecoder(int nEncoding);
    ~CTextDecoder();
    CTextDecoder(const CTextDecoder&) = delete;
    CTextDecoder& operator=(const CTextDecoder&) = delete;

    int GetEncoding() const { return m_nEncoding; }

    // The iconv character set the encoding is shown in ("CP1252", "GBK", ...).
    static const char* CharsetName(int nEncoding);

    // The code points of one unit of nLen bytes (1, or 2 for a pair). Mostly
    // one code point; a few units give two (a Big5-HKSCS letter with its
    // accent, a Shift JIS "pair" of two half-width katakana). A unit that does
    // not decode gives nLen times U+FFFD. The view stays valid as long as the
    // decoder does.
    std::u32string_view DecodeUnit(const BYTE* p, int nLen);

    // A run of n bytes, split into units by DbcsUnitLength.
    std::u32string Decode(const BYTE* text, DWORD n);

    // Text to bytes of the encoding, a pair's lead byte first. A character the
    // encoding cannot hold becomes '?', and so does one whose bytes the
    // document would not read back as one character: a pair the pairing rule
    // does not accept (CP949 leads below 0xA1 with an ASCII trail byte), or a
    // single byte of 0x80 and above in a double-byte encoding (half-width
    // katakana), which the rule would pair with a following high byte.
    // Where the code page's own form of a character is a pair the rule
    // rejects but another pair decodes to it (CP932's duplicate IBM
    // extensions), that pair is used.
    std::string Encode(std::u32string_view text);

private:
    bool ConvertUnit(const BYTE* p, int nLen, std::u32string& out);
    std::string EncodeOne(const char32_t* cps, int nCount);
    std::string EncodeByTable(char32_t c);
    std::u32string_view View(char32_t& slot, const BYTE* p, int nLen);

    int m_nEncoding;
    void* m_hDecode;  // iconv handle, bytes -> UTF-32LE; (void*)-1 if unavailable
    void* m_hEncode;  // iconv handle, UTF-32LE -> bytes
    char32_t m_singles[256];
    std::unique_ptr<char32_t[]> m_pairs;     // 65,536 slots, made on the first pair
    std::deque<std::u32string> m_multi;      // units of more than one code point
    std::unordered_map<char32_t, std::string> m_encoded;  // cache of Encode
    std::unordered_map<char32_t, WORD> m_reverse;  // code point -> accepted pair
    bool m_bReverseBuilt = false;
};

// The program's decoder for an encoding, made on first use and kept for the
// program's life. An unknown encoding number is treated as ENC_LATIN1.
CTextDecoder& GetTextDecoder(int nEncoding);
