/*
 * Asks iconv once about each single byte and each pair the pairing rule accepts, and answers later
 * look-ups in both directions from memory. A slot holds a code point or a mark with the top bit
 * set, which no code point has. Build fills the decoding slots first and then chooses each
 * character's bytes by decoding iconv's answer through those slots, so the two passes cannot
 * change places. GetCharsetTable makes one table per encoding under a once flag. The views that
 * the look-ups return point into the table and last only as long as it does.
 */
#include "framework/text/charset_table.h"

#include <iconv.h>

#include <algorithm>
#include <mutex>

#include "framework/text/dbcs.h"

namespace {

const iconv_t NO_ICONV = reinterpret_cast<iconv_t>(-1);

// The code points iconv gives for the bytes p[0..n) as one complete text,
// or an empty text when they are not one.
std::u32string IconvDecode(iconv_t cd, const BYTE* p, size_t n) {
    std::u32string cps;
    // Puts the descriptor back in its initial state, since the unit before may have failed halfway
    // and left state behind.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Room for n up to 4; Build passes 1 or 2.
    char in[4];
    std::copy(p, p + n, in);
    char* pIn = in;
    size_t inLeft = n;
    unsigned char buf[64];
    char* pOut = reinterpret_cast<char*>(buf);
    size_t outLeft = sizeof buf;
    // A lead byte alone is incomplete input, which iconv reports as an error, so it gives the
    // empty text. The second call writes out a character the decoder may hold back because a
    // following mark could combine with it.
    if (iconv(cd, &pIn, &inLeft, &pOut, &outLeft) == size_t(-1) || inLeft != 0 ||
        iconv(cd, nullptr, nullptr, &pOut, &outLeft) == size_t(-1))
        return cps;
    // Assembles the code points from little-endian bytes, so the result does not depend on the
    // machine's byte order.
    for (size_t i = 0; i + 4 <= sizeof buf - outLeft; i += 4)
        cps.push_back(char32_t(buf[i]) | char32_t(buf[i + 1]) << 8 | char32_t(buf[i + 2]) << 16 |
                      char32_t(buf[i + 3]) << 24);
    return cps;
}

// The bytes iconv writes for the code point c alone (its shift state
// flushed), or empty.
std::string IconvEncode(iconv_t cd, char32_t c) {
    // UTF-32LE by hand: U+20AC becomes AC 20 00 00.
    char in[4] = {char(c & 0xFF), char(c >> 8 & 0xFF), char(c >> 16 & 0xFF), char(c >> 24 & 0xFF)};
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* pIn = in;
    size_t inLeft = sizeof in;
    char buf[16];
    char* pOut = buf;
    size_t outLeft = sizeof buf;
    if (iconv(cd, &pIn, &inLeft, &pOut, &outLeft) == size_t(-1) || inLeft != 0 ||
        iconv(cd, nullptr, nullptr, &pOut, &outLeft) == size_t(-1))
        return {};
    return std::string(buf, sizeof buf - outLeft);
}

}  // namespace

const char* CCharsetTable::CharsetName(int nEncoding) {
    switch (nEncoding) {
    case ENC_BIG5: return "BIG5-HKSCS";
    case ENC_GB: return "GBK";
    case ENC_SJIS: return "CP932";
    case ENC_KSC: return "CP949";
    case ENC_PROPRIETARY: return "GBK";  // no public table: read as GBK
    case ENC_UTF8: return "UTF-8";
    default: return "CP1252";
    }
}

const char* CCharsetTable::SupplementCharsetName(int nEncoding) {
    return nEncoding == ENC_BIG5 ? "CP950" : nullptr;
}

// m_bmp starts zeroed, and nLen 0 already means no form. m_pairs needs its explicit fill, because
// a zero slot would read as a pair that decodes to U+0000.
CCharsetTable::CCharsetTable(int nEncoding)
    : m_nEncoding(nEncoding),
      m_pairs(std::make_unique<DWORD[]>(65536)),
      m_bmp(std::make_unique<Form[]>(65536)) {
    std::fill(std::begin(m_singles), std::end(m_singles), BAD);
    std::fill(m_pairs.get(), m_pairs.get() + 65536, NOT_PAIR);
    for (char32_t c = 0; c < 0x80; ++c)
        m_singles[c] = c;  // what is left when iconv lacks the set
    if (nEncoding != ENC_UTF8)
        Build();
}

std::u32string_view CCharsetTable::DecodeUnit(const BYTE* p, int nLen) const {
    const DWORD* slot = nLen == 2 ? &m_pairs[size_t(p[0]) << 8 | p[1]] : &m_singles[p[0]];
    // Must come before the MULTI test: BAD and NOT_PAIR have that bit set too and would be taken
    // for huge indexes into m_multi.
    if (*slot == BAD || *slot == NOT_PAIR)
        return {};
    if (*slot & MULTI)
        return m_multi[*slot & ~MULTI];
    return {reinterpret_cast<const char32_t*>(slot), 1};
}

// Absence shows in two ways: an entry with nLen 0 below 0x10000, nullptr above. EncodeChar tests
// for both.
const CCharsetTable::Form* CCharsetTable::FindForm(char32_t c) const {
    if (c < 0x10000)
        return &m_bmp[c];
    auto it = m_astral.find(c);
    return it == m_astral.end() ? nullptr : &it->second;
}

std::string_view CCharsetTable::EncodeChar(char32_t c) const {
    const Form* f = FindForm(c);
    if (!f || f->nLen == 0)
        return {};
    return {f->bytes, f->nLen};
}

std::string_view CCharsetTable::EncodeSequence(char32_t c, char32_t next) const {
    // The key is packed as Build packs it: U+00CA followed by U+0304 is 0x000000CA00000304.
    auto it = m_sequences.find(static_cast<unsigned long long>(c) << 32 | next);
    if (it == m_sequences.end())
        return {};
    return {it->second.bytes, it->second.nLen};
}

std::vector<WORD> CCharsetTable::ManyToOnePairs() const {
    std::vector<WORD> pairs;
    // Starts at 0x8000 because the pairing rule accepts no first byte below 0x80.
    for (size_t w = 0x8000; w < 0x10000; ++w) {
        const DWORD slot = m_pairs[w];
        if (slot == NOT_PAIR || slot == BAD || (slot & MULTI))
            continue;
        const std::string_view form = EncodeChar(slot);
        if (form.size() != 2 || BYTE(form[0]) != (w >> 8) || BYTE(form[1]) != (w & 0xFF))
            pairs.push_back(WORD(w));
    }
    return pairs;
}

void CCharsetTable::Build() {
    iconv_t dec = iconv_open("UTF-32LE", CharsetName(m_nEncoding));
    if (dec == NO_ICONV)
        return;  // ASCII only
    iconv_t enc = iconv_open(CharsetName(m_nEncoding), "UTF-32LE");
    const char* supplement = SupplementCharsetName(m_nEncoding);
    iconv_t dec2 = supplement ? iconv_open("UTF-32LE", supplement) : NO_ICONV;
    const bool bDouble = m_nEncoding != ENC_LATIN1;

    // The first unit, in byte order, that decodes to a code point alone and
    // that the document reads back as one character: the form used where
    // iconv's own form is none of those.
    std::unordered_map<char32_t, Form> first;
    // emplace keeps the earlier entry, so the first unit noted for a character wins. Single bytes
    // are noted before pairs.
    auto note = [&](char32_t c, const BYTE* unit, int nLen) {
        Form f{{char(unit[0]), nLen > 1 ? char(unit[1]) : '\0'}, BYTE(nLen)};
        first.emplace(c, f);
    };

    for (int b = 0; b < 256; ++b) {
        const BYTE unit[1] = {BYTE(b)};
        std::u32string cps = IconvDecode(dec, unit, 1);
        if (cps.size() == 1) {
            m_singles[b] = cps[0];
            // A high byte of a double-byte encoding still decodes through m_singles but is not
            // noted, so it gives its character no form; only a pair that decodes to the same
            // character can.
            if (b < 0x80 || !bDouble)
                note(cps[0], unit, 1);
        } else {
            m_singles[b] = b < 0x80 ? DWORD(b) : BAD;
        }
    }
    if (bDouble) {
        for (int b1 = 0x80; b1 < 0x100; ++b1) {
            for (int b2 = 0; b2 < 0x100; ++b2) {
                if (!IsDoubleBytePair(m_nEncoding, BYTE(b1), BYTE(b2)))
                    continue;
                // Set before decoding, because being a lead byte depends on the pairing rule
                // alone, even if the pair turns out to be no character.
                m_lead[b1] = true;
                const BYTE unit[2] = {BYTE(b1), BYTE(b2)};
                std::u32string cps = IconvDecode(dec, unit, 2);
                // The supplement is asked only when the main set gives nothing, so it never
                // overrides a reading.
                if (cps.empty() && dec2 != NO_ICONV)
                    cps = IconvDecode(dec2, unit, 2);
                DWORD& slot = m_pairs[size_t(b1) << 8 | size_t(b2)];
                if (cps.size() == 1) {
                    slot = cps[0];
                    note(cps[0], unit, 2);
                } else if (cps.size() == 2) {
                    // The index is taken before the push, so the first such unit gets 0x80000000
                    // and refers to m_multi[0].
                    slot = MULTI | DWORD(m_multi.size());
                    m_multi.push_back(cps);
                    Form f{{char(b1), char(b2)}, 2};
                    // When two units decode to the same two code points, the first keeps the
                    // sequence. The bit marks its first code point: U+00CA sets bit 10 of
                    // m_seqStart[3].
                    if (m_sequences.emplace(static_cast<unsigned long long>(cps[0]) << 32 | cps[1], f).second &&
                        cps[0] < 0x10000)
                        m_seqStart[cps[0] >> 6] |= 1ULL << (cps[0] & 63);
                } else {
                    // Unlike NOT_PAIR, BAD still counts as a two-byte unit in UnitLength; it only
                    // decodes to nothing.
                    slot = BAD;
                }
            }
        }
    }

    // The way back: iconv's form where the document reads it back as the
    // same character, else the first unit found above.
    for (const auto& [c, fallback] : first) {
        Form f = fallback;
        if (enc != NO_ICONV) {
            const std::string bytes = IconvEncode(enc, c);
            const BYTE* b = reinterpret_cast<const BYTE*>(bytes.data());
            std::u32string_view back;
            // Refuses a lone high byte in a double-byte encoding. Any other length, or a pair the
            // rule rejects, leaves back empty and the fallback in place.
            if (bytes.size() == 1 && (b[0] < 0x80 || !bDouble))
                back = DecodeUnit(b, 1);
            else if (bytes.size() == 2 && m_pairs[size_t(b[0]) << 8 | b[1]] != NOT_PAIR)
                back = DecodeUnit(b, 2);
            if (back.size() == 1 && back[0] == c)
                f = Form{{char(b[0]), bytes.size() > 1 ? char(b[1]) : '\0'}, BYTE(bytes.size())};
        }
        if (c < 0x10000)
            m_bmp[c] = f;
        else
            m_astral.emplace(c, f);
    }
    if (enc != NO_ICONV)
        iconv_close(enc);
    if (dec2 != NO_ICONV)
        iconv_close(dec2);
    iconv_close(dec);
}

const CCharsetTable& GetCharsetTable(int nEncoding) {
    // Made on first use and never destroyed, so that no destructor that runs
    // at exit can find one gone.
    static constinit CCharsetTable* tables[ENC_COUNT] = {};
    static std::once_flag once[ENC_COUNT];
    if (nEncoding < 0 || nEncoding >= ENC_COUNT)
        nEncoding = ENC_LATIN1;
    // Threads asking for the same encoding wait here until its table is complete, while other
    // encodings have their own flags. The range check above must come first, as nEncoding indexes
    // both arrays.
    std::call_once(once[nEncoding], [nEncoding] { tables[nEncoding] = new CCharsetTable(nEncoding); });
    return *tables[nEncoding];
}
