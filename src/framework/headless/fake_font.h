// The headless fonts: exact, configurable advances and metrics, and glyphs
// drawn as a pattern that encodes the byte, so an image tells which byte
// stands in which cell.
//
// Glyph pattern of a one-byte character in the cell [x, x + cx) x [y, y +
// height): row y and column x stay background; a marker pixel at (x + 1,
// y + 1); bit k of the byte set fills row y + 2 + k from column x + 1 to
// x + cx - 2 (at least column x + 1). A double-byte character draws its
// first byte in the left half of its cell and its second in the right half,
// and its marker row is filled across each half. Rows outside the cell are
// not drawn. A UTF-8 cluster of three bytes or more draws its last two
// bytes so, as a pair would.
//
// Under UTF-8 a cluster whose first code point is wide (East Asian Width W
// or F: 中, あ, 한, ０) has the pair advance, any other cluster (é, ω, a
// letter with its marks) the advance of 'x', and a byte UTF-8 cannot read
// the pair advance (its box of two hex digits).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/base/geometry.h"
#include "framework/window/font.h"
#include "framework/headless/image.h"

class CFakeFontMetrics {
public:
    // Every byte 10 pixels, the space 5, a double-byte character 20; ascent
    // 12 and descent 4 (line height 16), no leading.
    CFakeFontMetrics();

    void SetAdvance(BYTE b, int cx) { m_advance[b] = cx; }
    // Letters and digits cx, the space cx / 2 (at least 1), pairs 2 * cx.
    void SetUniformAdvance(int cx);
    int Advance(const BYTE* pch, int nLength) const {
        return nLength == 2 ? m_nPairAdvance : m_advance[pch[0]];
    }
    int Advance(int nEncoding, const BYTE* pch, int nLength) const;
    int Height() const { return m_nAscent + m_nDescent; }
    TEXTMETRIC Metrics() const;

    std::array<int, 256> m_advance;
    int m_nPairAdvance = 20;
    int m_nAscent = 12;
    int m_nDescent = 4;
    int m_nInternalLeading = 0;
    int m_nExternalLeading = 0;
};

class CFakeFont : public IFontHandle {
public:
    CFakeFont(const LOGFONT& lf, const CFakeFontMetrics& metrics) : m_logFont(lf), m_metrics(metrics) {}
    LOGFONT m_logFont;
    CFakeFontMetrics m_metrics;
};

class CFakeFontFactory : public IFontFactory {
public:
    std::shared_ptr<IFontHandle> CreateFont(const LOGFONT& lf) override;

    // size = |lfHeight| (16 when 0); ascent size * 3 / 4, descent the rest;
    // letters lfWidth, or size * 10 / 16 rounded (at least 1); space half.
    // So lfHeight 16 or -16 gives the default font.
    static CFakeFontMetrics DefaultMapping(const LOGFONT& lf);

    // The font made for a description.
    std::function<CFakeFontMetrics(const LOGFONT&)> m_mapping = DefaultMapping;

    // Failure hooks: the n-th creation from now fails (1 = the next; 0 off),
    // or every one while on.
    void FailNth(int n) { m_nFailNth = n; }
    void FailAll(bool on) { m_bFailAll = on; }

    int m_nAttempts = 0;
    std::vector<LOGFONT> m_created;  // every description a font was made from

private:
    int m_nFailNth = 0;
    bool m_bFailAll = false;
};

// Draws one character's pattern (see above) in the colour fg, inside clip.
void DrawFakeGlyph(CPixelImage& image, const CPixelClip& clip, int x, int y,
                   int cx, int height, const BYTE* pch, int nLength, std::uint32_t fg);

// The byte whose one-byte pattern stands in the cell at (x, y), reading the
// pixels that differ from the cell's top-left pixel (so inverted cells read
// the same); -1 when the cell holds no marker. For a double-byte character
// read each half.
int ReadFakeGlyph(const CPixelImage& image, int x, int y);
