// The wrap's long step: the width of a run of characters that all fit on
// the line, found from byte masks 64 bytes at a time rather than character
// by character. Which bytes start a pair follows from which bytes are high,
// which are lead bytes and which may trail them; the one-byte characters
// are counted (every one of them from 0x20 to 0x7E measures the same, the
// space apart), and only the pairs are looked up one by one.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/base/types.h"
#include "framework/text/byte_set.h"

class CRunMeasure {
public:
    // For the document encoding nEncoding and a font in which every byte
    // from 0x20 to 0x7E but the space advances nAdvance and the space
    // nSpaceAdvance. stop: bytes a run must end in front of. nMinAdvance:
    // pair advances below it are not advances (not measured yet). False
    // when the step cannot serve: a processor without AVX2, or a pairing
    // rule that is not "two high bytes, or a lead byte and a byte of a set
    // below 0x80".
    bool Prepare(int nEncoding, int nAdvance, int nSpaceAdvance, const CByteSet& stop,
                 int nMinAdvance);

    struct CRun {
        DWORD dwBytes;      // the run's bytes, whole characters
        std::int64_t nWidth;
        DWORD dwLastBreak;  // just after the run's last space or pair, or 0xFFFFFFFF
    };
    // The characters that start in s[0, n - 1), s[0] a character's first
    // byte, up to the first stop byte; n <= 1024 and s[0, n + 64) may be
    // read. pairRows[b1][b2] is the advance of the pair b1 b2. False when the
    // run is under 16 bytes or holds a character the step does not measure
    // (a lone high byte, a pair not measured yet).
    bool Measure(const BYTE* s, DWORD n, const std::unique_ptr<int[]>* pairRows, CRun& run) const;

private:
    CByteSet m_lead;   // high bytes that pair with a byte of m_trail
    CByteSet m_trail;  // bytes below 0x80 that follow a lead byte in a pair
    CByteSet m_stop;
    bool m_bHighPairs = false;  // two high bytes are one character
    int m_nAdvance = 0;
    int m_nSpaceAdvance = 0;
    int m_nMinAdvance = 0;
};
