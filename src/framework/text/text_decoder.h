// Display decoding of document bytes, and encoding of text the user adds.
//
// The text stays bytes in its encoding; only what is shown is decoded. A run
// is split into one- and two-byte units by DbcsUnitLength, the same rule the
// document uses (under UTF-8: grapheme clusters, each decoded by the
// code-point rule, a stray byte as U+FFFD), and each unit is decoded by the
// encoding's one table (framework/text/charset_table.h). A unit the table does
// not decode shows as one U+FFFD per byte.
//
// Text the user adds (typed, committed by an input method, pasted as plain
// text, the UUENCODE name, Rich Text \u characters, a Find text) is written
// by the same table, so that what is shown is what is typed.
//
// Decoders are meant for the user-interface thread only.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/base/types.h"
#include "framework/text/charset_table.h"
#include "framework/text/dbcs.h"

constexpr char32_t REPLACEMENT_CHAR = 0xFFFD;

class CTextDecoder {
public:
    explicit CTextDecoder(int nEncoding);
    ~CTextDecoder();
    CTextDecoder(const CTextDecoder&) = delete;
    CTextDecoder& operator=(const CTextDecoder&) = delete;

    int GetEncoding() const { return m_nEncoding; }

    // The iconv character set of the encoding's table ("CP1252", "GBK", ...).
    static const char* CharsetName(int nEncoding);

    // The code points of one unit of nLen bytes (1, or 2 for a pair). Mostly
    // one code point; a few units give two (a Big5-HKSCS letter with its
    // accent, a Shift JIS "pair" of two half-width katakana). A unit that does
    // not decode gives nLen times U+FFFD. The view stays valid as long as the
    // decoder does.
    std::u32string_view DecodeUnit(const BYTE* p, int nLen);

    // A run of n bytes, split into units by DbcsUnitLength.
    std::u32string Decode(const BYTE* text, DWORD n);

    // Text to bytes of the encoding, a pair's lead byte first, each
    // character as EncodeChar gives it (two code points that the table
    // writes as one unit as that unit) and '?' for one it has no form for.
    // This is the one conversion of text the user adds.
    std::string Encode(std::u32string_view text);

    // The bytes of one character, or empty when the table has no form for
    // it (see framework/text/charset_table.h: among others a pair the pairing
    // rule rejects, or a single byte of 0x80 and above in a double-byte
    // encoding, which the document would pair with a following high byte).
    const std::string& EncodeChar(char32_t c);

private:
    std::u32string_view DecodeUtf8Unit(const BYTE* p, int nLen);

    int m_nEncoding;
    const CCharsetTable& m_table;
    std::unordered_map<char32_t, std::string> m_encoded;  // cache of EncodeChar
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
