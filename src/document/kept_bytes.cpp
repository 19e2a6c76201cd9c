#include "document/kept_bytes.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

DWORD CountKeptBytes(LPCSTR lpszText, DWORD* pdwBreaks) {
    const DWORD n = lpszText ? DWORD(std::strlen(lpszText)) : 0;
    return CountKeptBytes(reinterpret_cast<const BYTE*>(lpszText), n, pdwBreaks);
}

DWORD CountKeptBytes(const BYTE* p, DWORD n, DWORD* pdwBreaks) {
    DWORD dropped = 0, breaks = 0;
    DWORD i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: b < KEPT_FROM exactly when
    // min(b, KEPT_FROM - 1) == b. A match compares as -1; the counts are
    // kept in byte lanes and added up before a lane could reach 256.
    const __m128i kLf = _mm_set1_epi8('\n'), kKeptLf = _mm_set1_epi8(char(KEPT_CONTROL_LF));
    const __m128i kKeptTab = _mm_set1_epi8(char(KEPT_CONTROL_TAB));
    const __m128i kControl = _mm_set1_epi8(char(KEPT_FROM - 1)), kZero = _mm_setzero_si128();
    __m128i lfLanes = kZero, dropLanes = kZero;
    auto total = [&](__m128i& lanes) {
        const __m128i sums = _mm_sad_epu8(lanes, kZero);
        lanes = kZero;
        return DWORD(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    };
    for (int inLanes = 0; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i lf = _mm_cmpeq_epi8(x, kLf);
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(x, kControl), x);
        const __m128i kept = _mm_or_si128(_mm_cmpeq_epi8(x, kKeptLf), _mm_cmpeq_epi8(x, kKeptTab));
        const __m128i drop = _mm_andnot_si128(kept, control);
        lfLanes = _mm_sub_epi8(lfLanes, lf);
        dropLanes = _mm_sub_epi8(dropLanes, drop);
        if (++inLanes == 255) {
            breaks += total(lfLanes);
            dropped += total(dropLanes);
            inLanes = 0;
        }
    }
    breaks += total(lfLanes);
    dropped += total(dropLanes);
#endif
    for (; i < n; ++i) {
        dropped += !IsKeptByte(p[i]);
        breaks += p[i] == '\n';
    }
    if (pdwBreaks)
        *pdwBreaks = breaks;
    return n - dropped;
}

DWORD CountLostBytes(const BYTE* p, DWORD n) {
    DWORD lost = n - CountKeptBytes(p, n);
    if (lost == 0)
        return 0;
    const BYTE* const end = p + n;
    for (const BYTE* q = p; q < end; ++q) {
        q = static_cast<const BYTE*>(std::memchr(q, '\r', size_t(end - q)));
        if (!q)
            break;
        if (q + 1 < end && q[1] == '\n')
            --lost;
    }
    return lost;
}

DWORD CopyKeptBytes(const BYTE* src, DWORD n, BYTE* dst, DWORD* pdwBreaks) {
    BYTE* const start = dst;
    DWORD breaks = 0;
    for (DWORD i = 0; i < n; ++i) {
        if (IsKeptByte(src[i])) {
            breaks += src[i] == '\n';
            *dst++ = src[i];
        }
    }
    if (pdwBreaks)
        *pdwBreaks = breaks;
    return DWORD(dst - start);
}

// Blocks with no dropped byte, the usual case being all of them, are tested
// sixteen (or eight) bytes at a time and moved whole; only a block that
// holds a dropped byte goes byte by byte. Per byte, the high bit of
// ((b & 0x7F) + c) | b is clear exactly when b < 0x80 - c, which no carry
// into the next byte can disturb.
size_t KeepBytesInPlace(BYTE* p, size_t n, size_t* pBreaks) {
    constexpr std::uint64_t LOW = 0x7F7F7F7F7F7F7F7Full, HIGH = 0x8080808080808080ull;
    auto below = [&](std::uint64_t x, std::uint64_t c) { return ~(((x & LOW) + c) | x) & HIGH; };
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    size_t lines = 0;
    size_t w = 0, i = 0;
    // One block of k bytes from i that holds a dropped byte.
    auto byBytes = [&](size_t k) {
        for (const size_t e = i + k; i < e; ++i) {
            const BYTE b = p[i];
            p[w] = b;
            w += IsKeptByte(b);
            lines += b == '\n';
        }
    };
#if defined(__SSE2__)
    // Sixteen bytes at a time where every x86-64 can: b < KEPT_FROM exactly
    // when min(b, KEPT_FROM - 1) == b, unsigned.
    // The LF bytes are counted in sixteen byte lanes (an LF compares as -1),
    // added up before a lane could reach 256.
    const __m128i kLf = _mm_set1_epi8('\n'), kKeptLf = _mm_set1_epi8(char(KEPT_CONTROL_LF));
    const __m128i kKeptTab = _mm_set1_epi8(char(KEPT_CONTROL_TAB));
    const __m128i kControl = _mm_set1_epi8(char(KEPT_FROM - 1)), kZero = _mm_setzero_si128();
    __m128i counts = kZero;
    int inLanes = 0;
    auto addLanes = [&] {
        const __m128i sums = _mm_sad_epu8(counts, kZero);
        lines += size_t(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
        counts = kZero;
        inLanes = 0;
    };
    while (i + 16 <= n) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i lf = _mm_cmpeq_epi8(x, kLf);
        const __m128i kept = _mm_or_si128(_mm_cmpeq_epi8(x, kKeptLf), _mm_cmpeq_epi8(x, kKeptTab));
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(x, kControl), x);
        if (_mm_movemask_epi8(_mm_andnot_si128(kept, control)) != 0) {
            byBytes(16);
            continue;
        }
        // The block was read whole before it is written lower down.
        if (w != i)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + w), x);
        w += 16;
        i += 16;
        counts = _mm_sub_epi8(counts, lf);
        if (++inLanes == 255)
            addLanes();
    }
    addLanes();
#endif
    while (i + 8 <= n) {
        std::uint64_t x;
        std::memcpy(&x, p + i, 8);
        const std::uint64_t lf = below(x ^ (ONES * '\n'), LOW);
        const std::uint64_t keptLf = below(x ^ (ONES * KEPT_CONTROL_LF), LOW);
        const std::uint64_t keptTab = below(x ^ (ONES * KEPT_CONTROL_TAB), LOW);
        const std::uint64_t control = below(x, ONES * (0x80 - KEPT_FROM));
        if (control & ~keptLf & ~keptTab) {
            byBytes(8);
            continue;
        }
        if (w != i)
            std::memcpy(p + w, &x, 8);
        w += 8;
        i += 8;
        lines += size_t(((lf >> 7) * ONES) >> 56);  // the number of LF bytes
    }
    byBytes(n - i);
    if (pBreaks)
        *pBreaks = lines;
    return w;
}
