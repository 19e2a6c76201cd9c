// The one mapping of each legacy document encoding between its bytes and
// Unicode, used both ways: for display, for text the user adds (typed,
// committed, pasted, Rich Text, the UUENCODE name), for Copy, for Find and
// for conversion, so that what is shown is what is typed.
//
// Each table is read once from iconv, for every single byte and every pair
// the pairing rule (framework/text/dbcs.h) accepts, into flat tables:
//   Western      CP1252 (0x81, 0x8D, 0x8F, 0x90 and 0x9D are no character)
//   Big5         BIG5-HKSCS (the Big5 that mail readers decode, Hong Kong
//                characters included), with the 57 pairs only CP950 has
//                (its euro sign at A3E1 among them) as CP950 reads them,
//                as the display has shown them
//   GB           GBK
//   Shift JIS    CP932
//   KSC          CP949
//   proprietary  GBK (the set has no public table; its pairs are shown as
//                GBK reads them)
// UTF-8 has no table: its rule is framework/text/utf8_chars.h.
//
// The way back writes, for a character several units decode to (CP932's NEC
// and IBM duplicates and the like), the form iconv writes for it, or, where
// that form is a pair the pairing rule rejects, the first accepted pair that
// decodes to it. A character has no form when no unit decodes to it alone,
// when its only form is a pair the rule rejects, or when it is a single byte
// of 0x80 and above in a double-byte encoding (half-width katakana, GBK's
// 0x80), which the document would pair with a following high byte. A few
// units decode to two code points (Big5-HKSCS's letters with a mark, Shift
// JIS's two half-width katakana that the rule pairs); the way back writes
// those two code points as that unit (EncodeSequence).
//
// Tables are made on first use, complete, and never change after, so a
// table may be read from any thread.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/base/types.h"

class CCharsetTable {
public:
    // nEncoding: ENC_LATIN1 .. ENC_PROPRIETARY (ENC_UTF8 gives an empty
    // table). Without the iconv character set only ASCII maps.
    explicit CCharsetTable(int nEncoding);
    CCharsetTable(const CCharsetTable&) = delete;
    CCharsetTable& operator=(const CCharsetTable&) = delete;

    int GetEncoding() const { return m_nEncoding; }

    // The iconv character set of the encoding's table ("CP1252", "GBK",
    // "BIG5-HKSCS", ...; "UTF-8" for ENC_UTF8).
    static const char* CharsetName(int nEncoding);
    // The character set that reads the pairs CharsetName lacks ("CP950"
    // for Big5), or nullptr.
    static const char* SupplementCharsetName(int nEncoding);

    // Length of the unit at text[i] of n bytes: 2 when the pairing rule
    // pairs text[i] with text[i + 1], else 1.
    int UnitLength(const BYTE* text, size_t i, size_t n) const {
        return i + 1 < n && text[i] >= 0x80 && m_pairs[size_t(text[i]) << 8 | text[i + 1]] != NOT_PAIR
                   ? 2 : 1;
    }
    // TRUE when b may be the first byte of a pair (some second byte pairs
    // with it): a chunk that ends with such a byte holds it for the next.
    bool IsLead(BYTE b) const { return m_lead[b]; }

    // The quick look-ups of a conversion: the one code point of a single
    // byte or of the pair b1 b2, or NO_CODE_POINT where that is none (the
    // rule does not pair the bytes, they are no character, or they give
    // two code points: DecodeUnit tells).
    static constexpr char32_t NO_CODE_POINT = 0xFFFFFFFF;
    char32_t SingleCodePoint(BYTE b) const { return m_singles[b] & MULTI ? NO_CODE_POINT : m_singles[b]; }
    char32_t PairCodePoint(BYTE b1, BYTE b2) const {
        const DWORD slot = m_pairs[size_t(b1) << 8 | b2];
        return slot & MULTI ? NO_CODE_POINT : slot;
    }

    // The code points of one unit of nLen bytes (1, or 2 for a pair the
    // rule accepts); empty when the unit is no character of the encoding.
    std::u32string_view DecodeUnit(const BYTE* p, int nLen) const;

    // The bytes (1 or 2) of c, or empty when c has no form.
    std::string_view EncodeChar(char32_t c) const;
    // TRUE when c begins a unit that decodes to two code points; then
    // EncodeSequence(c, next) gives that unit's bytes, or empty.
    bool StartsSequence(char32_t c) const { return c < 0x10000 && m_seqStart[c >> 6] >> (c & 63) & 1; }
    std::string_view EncodeSequence(char32_t c, char32_t next) const;

    // Every unit (in byte order) whose code point the way back writes as
    // another unit: the many-to-one pairs of the table.
    std::vector<WORD> ManyToOnePairs() const;

private:
    void Build();
    // The bytes of a character's form: views of EncodeChar point here.
    struct Form {
        char bytes[2];
        BYTE nLen;  // 0: no form
    };
    void AddForm(char32_t c, void* hEncode);
    const Form* FindForm(char32_t c) const;

    static constexpr DWORD NOT_PAIR = 0xFFFFFFFF;  // the rule does not pair the bytes
    static constexpr DWORD BAD = 0xFFFFFFFE;       // a unit that decodes to nothing
    static constexpr DWORD MULTI = 0x80000000;     // | index into m_multi

    int m_nEncoding;
    DWORD m_singles[256];
    std::unique_ptr<DWORD[]> m_pairs;  // 65,536 slots, by lead << 8 | trail
    bool m_lead[256] = {};
    std::vector<std::u32string> m_multi;  // units of two code points
    // Code point -> its form: flat for the first plane, a map beyond it.
    std::unique_ptr<Form[]> m_bmp;
    std::unordered_map<char32_t, Form> m_astral;
    unsigned long long m_seqStart[1024] = {};
    std::unordered_map<unsigned long long, Form> m_sequences;  // c << 32 | next
};

// The program's table for an encoding, made on first use and kept for the
// program's life. An unknown encoding number is treated as ENC_LATIN1.
const CCharsetTable& GetCharsetTable(int nEncoding);
