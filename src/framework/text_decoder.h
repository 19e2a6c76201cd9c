// Display decoding of document bytes, and encoding of typed text.
//
// The text stays bytes in its legacy encoding; only what is shown is decoded.
// A run is split into one- and two-byte units by DbcsUnitLength, the same
// rule the document uses (under UTF-8: grapheme clusters, each decoded by
// the code-point rule, a stray byte as U+FFFD), and each unit is decoded on
// its own through iconv:
// Western as CP1252, Big5 as BIG5-HKSCS, GB as GBK, Shift JIS as CP932, KSC
// as CP949, and the proprietary encoding, which has no public table, as GBK.
// A pair the display set lacks is shown as the common code page below reads
// it; a unit that does not decode either way shows as one U+FFFD per byte.
//
// Text the user adds (typed, committed by an input method, pasted as plain
// text, the UUENCODE name, Rich Text \u characters) is written in each
// encoding's common code page instead: Big5 as CP950, GB as CP936, Shift JIS
// as CP932, KSC as CP949, Western as CP1252. Other programs read those forms;
// the Hong Kong and other extensions the display still shows are refused by
// many of them.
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
    // The iconv character set text the user adds is written in ("CP950", ...).
    static const char* CommonCharsetName(int nEncoding);

    // The code points of one unit of nLen bytes (1, or 2 for a pair). Mostly
    // one code point; a few units give two (a Big5-HKSCS letter with its
    // accent, a Shift JIS "pair" of two half-width katakana). A unit that does
    // not decode gives nLen times U+FFFD. The view stays valid as long as the
    // decoder does.
    std::u32string_view DecodeUnit(const BYTE* p, int nLen);

    // A run of n bytes, split into units by DbcsUnitLength.
    std::u32string Decode(const BYTE* text, DWORD n);

    // Text to bytes of the encoding's common code page, a pair's lead byte
    // first, each character as EncodeChar gives it and '?' for one it has no
    // form for. This is the one conversion of text the user adds.
    std::string Encode(std::u32string_view text);

    // The bytes of one character in the common code page, or empty when it
    // has no form there. No form either: a character whose bytes the document
    // would not read back as one character, that is a pair the pairing rule
    // does not accept (CP949 leads below 0xA1 with an ASCII trail byte), or a
    // single byte of 0x80 and above in a double-byte encoding (half-width
    // katakana, CP936's euro sign), which the rule would pair with a
    // following high byte. Where the code page's own form of a character is a
    // pair the rule rejects but another pair of the code page decodes to it
    // (CP932's duplicate IBM extensions), that pair is used.
    const std::string& EncodeChar(char32_t c);

private:
    bool ConvertUnit(const BYTE* p, int nLen, std::u32string& out, bool bCommon = false);
    std::string EncodeOne(char32_t c);
    std::string EncodeByTable(char32_t c);
    std::u32string_view View(char32_t& slot, const BYTE* p, int nLen);
    std::u32string_view DecodeUtf8Unit(const BYTE* p, int nLen);

    int m_nEncoding;
    void* m_hDecode;  // iconv handle, bytes -> UTF-32LE; (void*)-1 if unavailable
    void* m_hEncode;  // iconv handle, UTF-32LE -> common code page
    void* m_hCommon;  // iconv handle, common code page -> UTF-32LE
    char32_t m_singles[256];
    std::unique_ptr<char32_t[]> m_pairs;     // 65,536 slots, made on the first pair
    std::deque<std::u32string> m_multi;      // units of more than one code point
    std::unordered_map<char32_t, std::string> m_encoded;  // cache of EncodeChar
    std::unordered_map<char32_t, WORD> m_reverse;  // code point -> accepted pair
    bool m_bReverseBuilt = false;
    std::unordered_map<std::string, std::u32string> m_clusters;  // UTF-8 units
};

// UTF-8, for the framework's strings: the bytes of one code point (1 to 4),
// written at out (returns the end); a whole text each way. Invalid UTF-8
// reads as U+FFFD per bad byte.
int Utf8Length(char32_t c);
char* PutUtf8(char32_t c, char* out);
std::string Utf8FromCodePoints(std::u32string_view text);
std::u32string CodePointsFromUtf8(std::string_view text);

// The program's decoder for an encoding, made on first use and kept for the
// program's life. An unknown encoding number is treated as ENC_LATIN1.
CTextDecoder& GetTextDecoder(int nEncoding);
