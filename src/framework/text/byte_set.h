// A set of byte values and the search for the first byte of a run that is
// in it: sixteen bytes a step with byte shuffles where the processor has
// them, one byte a step elsewhere.
#pragma once
#include <array>
#include <cstdint>

#include "framework/base/types.h"

class CByteSet {
public:
    CByteSet() = default;

    void Add(BYTE b);
    bool Has(BYTE b) const { return (m_bits[b >> 3] >> (b & 7)) & 1; }
    // The offset of the first byte of s[0, n) in the set, or n.
    DWORD FindFirst(const BYTE* s, DWORD n) const;
    // The set as two tables of sixteen bytes for searches by byte shuffles:
    // b is in it when bit (b >> 4) & 7 of ShuffleLow()[b & 15] (b < 0x80)
    // or of ShuffleHigh()[b & 15] is set. Both are 16-byte aligned.
    const BYTE* ShuffleLow() const { return m_low.data(); }
    const BYTE* ShuffleHigh() const { return m_high.data(); }

private:
    // Bit b & 7 of m_bits[b >> 3] for the plain test; for the shuffles, bit
    // (b >> 4) & 7 of m_low[b & 15] (b < 0x80) or of m_high[b & 15].
    std::array<BYTE, 32> m_bits{};
    alignas(16) std::array<BYTE, 16> m_low{};
    alignas(16) std::array<BYTE, 16> m_high{};
};
