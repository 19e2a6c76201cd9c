/*
 * Measures a stretch of one-byte and two-byte characters with AVX2, turning 64 bytes at a time
 * into masks in which bit i speaks for byte i. Prepare has to return true before Measure is used:
 * it reduces the encoding's pairing rule to two byte sets and a flag, which Measure relies on to
 * find the pairs. Measure cuts the run at the first stop byte, resolves where pairs start, counts
 * the one-byte characters and adds the pair advances from the caller's table. One bit passes from
 * word to word, for a pair that straddles them.
 */
#include "view/run_measure.h"

#include <algorithm>

#include "framework/base/simd.h"
#include "framework/text/dbcs.h"

bool CRunMeasure::Prepare(int nEncoding, int nAdvance, int nSpaceAdvance, const CByteSet& stop,
                          int nMinAdvance) {
#if defined(VELLORA_SSSE3)
    if (!CpuHasAvx2())
        return false;
    // The rule's lead bytes and low trail bytes, then the rule checked to be
    // exactly "both high, or a lead and a low trail" for every pair of bytes.
    bool lead[256] = {}, trail[256] = {};
    for (int b1 = 0x80; b1 < 256; ++b1)
        for (int b2 = 0; b2 < 0x80; ++b2)
            if (IsDoubleBytePair(nEncoding, BYTE(b1), BYTE(b2)))
                lead[b1] = trail[b2] = true;
    const bool highPairs = IsDoubleBytePair(nEncoding, 0x80, 0x80);
    for (int b1 = 0; b1 < 256; ++b1)
        for (int b2 = 0; b2 < 256; ++b2) {
            // If 0x81 paired only with 0x41 and 0x82 only with 0x42, the two sets would also
            // accept 0x81 0x42; the rule and the masks then differ and the encoding is refused.
            const bool rule = IsDoubleBytePair(nEncoding, BYTE(b1), BYTE(b2));
            const bool masks = (highPairs && b1 >= 0x80 && b2 >= 0x80) || (lead[b1] && trail[b2]);
            if (rule != masks)
                return false;
        }
    // Reached only once the rule is proved, so a refusal leaves the members as they were. Clearing
    // the sets first lets Prepare run again for another encoding.
    m_lead = m_trail = CByteSet();
    for (int b = 0; b < 256; ++b) {
        if (lead[b])
            m_lead.Add(BYTE(b));
        if (trail[b])
            m_trail.Add(BYTE(b));
    }
    m_stop = stop;
    m_bHighPairs = highPairs;
    m_nAdvance = nAdvance;
    m_nSpaceAdvance = nSpaceAdvance;
    m_nMinAdvance = nMinAdvance;
    return true;
#else
    (void)nEncoding, (void)nAdvance, (void)nSpaceAdvance, (void)stop, (void)nMinAdvance;
    return false;
#endif
}

#if defined(VELLORA_SSSE3)
namespace {
constexpr DWORD NO_BREAK = 0xFFFFFFFF;
// The even byte positions of a word; words start at multiples of 64, so these are even offsets in
// the run too.
constexpr std::uint64_t EVEN = 0x5555555555555555ull;

struct CTables {
    __m256i low, high;
};

// The AVX2 byte shuffle looks up within each 16-byte lane, so both lanes need the whole table. The
// load is an aligned one: p must be a multiple of 16.
__attribute__((target("avx2"))) inline __m256i BothLanes(const BYTE* p) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(p)));
}

__attribute__((target("avx2"))) inline CTables Broadcast(const CByteSet& set) {
    return {BothLanes(set.ShuffleLow()), BothLanes(set.ShuffleHigh())};
}

// A bit for each of the 32 bytes of x in the set.
__attribute__((target("avx2"))) inline std::uint32_t InSet(__m256i x, const CTables& t) {
    const __m256i bitOf = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128,
                                           1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i lo = _mm256_and_si256(x, nibble);
    // The shift works on 16-bit units and drags in bits of the neighbouring byte, which the mask
    // removes.
    const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble);
    // The low nibble picks a table row and the high nibble a bit in it. 0x41 and 0xC1 both give
    // row 1 and bit value 16, so the byte's top bit chooses between the low and the high table.
    const __m256i row = _mm256_blendv_epi8(_mm256_shuffle_epi8(t.low, lo),
                                           _mm256_shuffle_epi8(t.high, lo), x);
    const __m256i hit = _mm256_and_si256(row, _mm256_shuffle_epi8(bitOf, hi));
    return ~std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hit, _mm256_setzero_si256())));
}

__attribute__((target("avx2"))) inline __m256i Load(const BYTE* s) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
}

__attribute__((target("avx2"))) inline std::uint32_t High(__m256i x) {
    return std::uint32_t(_mm256_movemask_epi8(x));
}

// 0x20 to 0x7E.
__attribute__((target("avx2"))) inline std::uint32_t Printable(__m256i x) {
    // The comparison is signed: bytes from 0x80 count as negative and drop out without a test of
    // their own.
    const __m256i above = _mm256_cmpgt_epi8(x, _mm256_set1_epi8(0x1F));
    const __m256i del = _mm256_cmpeq_epi8(x, _mm256_set1_epi8(0x7F));
    return std::uint32_t(_mm256_movemask_epi8(_mm256_andnot_si256(del, above)));
}

__attribute__((target("avx2"))) inline std::uint32_t Spaces(__m256i x) {
    return std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(' '))));
}

inline std::uint64_t Join(std::uint32_t lo, std::uint32_t hi) {
    return std::uint64_t(lo) | std::uint64_t(hi) << 32;
}

// m must not be 0, for which the builtin's result is undefined.
inline int Highest(std::uint64_t m) { return 63 - __builtin_clzll(m); }
}  // namespace

// Does not test for AVX2 itself; Prepare's true result stands for that. On false, run is left
// unwritten.
__attribute__((target("avx2,popcnt"))) bool CRunMeasure::Measure(
    const BYTE* s, DWORD n, const std::unique_ptr<int[]>* pairRows, CRun& run) const {
    const CTables lead = Broadcast(m_lead);
    const CTables trail = Broadcast(m_trail);
    const CTables stop = Broadcast(m_stop);
    for (DWORD i = 0; i < n; i += 32)
        if (const std::uint32_t hit = InSet(Load(s + i), stop)) {
            // The load may reach past n, so a stop byte found there must not lengthen the run.
            n = std::min<DWORD>(n, i + DWORD(__builtin_ctz(hit)));
            break;
        }
    if (n < 17)
        return false;
    // Characters start in [0, end); the last may be a pair that ends at n.
    const DWORD end = n - 1;
    const std::uint64_t both = m_bHighPairs ? ~0ull : 0;
    std::uint64_t trailIn = 0;  // byte 0 of this word trails the last pair of the one before
    std::int64_t width = 0;
    DWORD lastBreak = NO_BREAK, bytes = 0;
    for (DWORD base = 0; base < end; base += 64) {
        const BYTE* w = s + base;
        const __m256i x0 = Load(w), x1 = Load(w + 32), y0 = Load(w + 1), y1 = Load(w + 33);
        const DWORD count = std::min<DWORD>(64, end - base);
        // A shift by 64 would be undefined, hence the separate case for a full word.
        const std::uint64_t valid = count == 64 ? ~0ull : (1ull << count) - 1;
        const std::uint64_t high = Join(High(x0), High(x1));
        const std::uint64_t nextHigh = Join(High(y0), High(y1));
        const std::uint64_t leads = Join(InSet(x0, lead), InSet(x1, lead));
        const std::uint64_t nextTrails = Join(InSet(y0, trail), InSet(y1, trail));
        // Bytes that make a pair with the next; a character's first byte is
        // one of them exactly when it starts a pair. A run of such bytes
        // starts on a character (the byte before it is a one-byte character
        // or a pair's second byte), so its pairs start every other byte.
        const std::uint64_t pairing = ((high & nextHigh & both) | (leads & nextTrails)) & valid & ~trailIn;
        const std::uint64_t runStarts = pairing & ~(pairing << 1);
        // Adding the start bit of a run that begins on an even position carries through the run
        // and clears it, which tells even runs from odd ones. Pairing bits 0 to 2 (0111) plus 0001
        // give 1000, so the run is even and pairs start at 0 and 2. Bits 1 and 2 (0110) get
        // nothing added, so the run is odd and its one pair starts at 1.
        const std::uint64_t evenRuns = pairing & ~(pairing + (runStarts & EVEN));
        const std::uint64_t pairs = (evenRuns & EVEN) | (pairing & ~evenRuns & ~EVEN);
        const std::uint64_t trails = pairs << 1 | trailIn;
        const std::uint64_t singles = valid & ~pairs & ~trails;
        const std::uint64_t printable = Join(Printable(x0), Printable(x1));
        // A control byte or 0x7F that is not a stop byte gives up here too.
        if (singles & ~printable)
            return false;  // a lone high byte, measured on its own
        // Limited to singles so that a pair's second byte is never taken for a space.
        const std::uint64_t spaces = Join(Spaces(x0), Spaces(x1)) & singles;
        width += std::int64_t(__builtin_popcountll(singles & ~spaces)) * m_nAdvance +
                 std::int64_t(__builtin_popcountll(spaces)) * m_nSpaceAdvance;
        for (std::uint64_t m = pairs; m; m &= m - 1) {
            const DWORD j = DWORD(__builtin_ctzll(m));
            const int* row = pairRows[w[j]].get();
            // A missing row yields a value just under the minimum, so it fails the same test as a
            // pair not yet measured.
            const int a = row ? row[w[j + 1]] : m_nMinAdvance - 1;
            if (a < m_nMinAdvance)
                return false;
            width += a;
        }
        // A break lies at least one byte into the run, so 0 can mean that this word has none and
        // the earlier break stands.
        const DWORD afterSpace = spaces ? base + DWORD(Highest(spaces)) + 1 : 0;
        const DWORD afterPair = pairs ? base + DWORD(Highest(pairs)) + 2 : 0;
        if (afterSpace | afterPair)
            lastBreak = std::max(afterSpace, afterPair);
        // A pair starting at bit 63 has its second byte at bit 0 of the next word, where it must
        // not start a character.
        trailIn = pairs >> 63;
        // With 16 starts in the last word, bytes is 16, or 17 when the character at 15 is a pair.
        bytes = base + count + DWORD((pairs >> (count - 1)) & 1);
    }
    run = {bytes, width, lastBreak};
    return true;
}
#else
// Gives the answer of a run that cannot be measured, matching Prepare, which is false in this
// build as well.
bool CRunMeasure::Measure(const BYTE*, DWORD, const std::unique_ptr<int[]>*, CRun&) const {
    return false;
}
#endif
