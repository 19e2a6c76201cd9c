#include "framework/text/byte_set.h"

#include <bit>

#include "framework/base/simd.h"

void CByteSet::Add(BYTE b) {
    m_bits[b >> 3] = BYTE(m_bits[b >> 3] | 1u << (b & 7));
    std::array<BYTE, 16>& row = b < 0x80 ? m_low : m_high;
    row[b & 15] = BYTE(row[b & 15] | 1u << ((b >> 4) & 7));
}

namespace {
#if defined(VELLORA_SSSE3)
// Each byte's low four bits pick its row of the set, its high four bits the
// bit in that row; the mask has a bit for each byte of s[0, 16) in the set.
__attribute__((target("ssse3"))) DWORD FindFirstSsse3(const BYTE* s, DWORD n, const BYTE* low,
                                                       const BYTE* high, const BYTE* bits) {
    const __m128i rowsLow = _mm_load_si128(reinterpret_cast<const __m128i*>(low));
    const __m128i rowsHigh = _mm_load_si128(reinterpret_cast<const __m128i*>(high));
    const __m128i bitOf = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i zero = _mm_setzero_si128();
    DWORD i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i lo = _mm_and_si128(x, nibble);
        const __m128i hi = _mm_and_si128(_mm_srli_epi16(x, 4), nibble);
        // Bytes from 0x80 up read the second table (their sign is set).
        const __m128i isHigh = _mm_cmplt_epi8(x, zero);
        const __m128i row = _mm_or_si128(_mm_andnot_si128(isHigh, _mm_shuffle_epi8(rowsLow, lo)),
                                         _mm_and_si128(isHigh, _mm_shuffle_epi8(rowsHigh, lo)));
        const __m128i hit = _mm_and_si128(row, _mm_shuffle_epi8(bitOf, hi));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(hit, zero))) ^ 0xFFFFu;
        if (mask != 0)
            return i + DWORD(std::countr_zero(mask));
    }
    for (; i < n; ++i)
        if ((bits[s[i] >> 3] >> (s[i] & 7)) & 1)
            return i;
    return n;
}
#endif
}  // namespace

DWORD CByteSet::FindFirst(const BYTE* s, DWORD n) const {
#if defined(VELLORA_SSSE3)
    if (CpuHasSsse3())
        return FindFirstSsse3(s, n, m_low.data(), m_high.data(), m_bits.data());
#endif
    for (DWORD i = 0; i < n; ++i)
        if (Has(s[i]))
            return i;
    return n;
}
