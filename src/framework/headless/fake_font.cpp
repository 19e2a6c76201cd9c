/*
 * Gives tests text widths and glyphs that can be worked out by hand. The factory maps a font
 * description to metrics and returns both in one font handle. DrawFakeGlyph paints a character's
 * bytes as rows of bits and ReadFakeGlyph turns a cell back into a byte, so the two must keep the
 * same layout.
 */
#include "framework/headless/fake_font.h"

#include <algorithm>
#include <cstdlib>

#include "framework/text/dbcs.h"
#include "framework/text/grapheme_clusters.h"
#include "framework/text/utf8_chars.h"

CFakeFontMetrics::CFakeFontMetrics() {
    m_advance.fill(10);
    m_advance[' '] = 5;
}

void CFakeFontMetrics::SetUniformAdvance(int cx) {
    m_advance.fill(std::max(cx, 1));
    m_advance[' '] = std::max(cx / 2, 1);
    m_nPairAdvance = 2 * std::max(cx, 1);
}

int CFakeFontMetrics::Advance(int nEncoding, const BYTE* pch, int nLength) const {
    if (nEncoding != ENC_UTF8)
        return Advance(pch, nLength);
    if (nLength == 1)
        return pch[0] < 0x80 ? m_advance[pch[0]] : m_nPairAdvance;
    // The first code point alone decides the width; a sequence that cannot be read falls through
    // to the width of 'x'.
    const int len = Utf8SequenceLength(pch, 0, DWORD(nLength));
    if (len > 0 && IsWideCodePoint(Utf8CodePoint(pch, len)))
        return m_nPairAdvance;
    return m_advance['x'];
}

TEXTMETRIC CFakeFontMetrics::Metrics() const {
    TEXTMETRIC tm{};
    tm.tmAscent = m_nAscent;
    tm.tmDescent = m_nDescent;
    tm.tmHeight = m_nAscent + m_nDescent;
    tm.tmInternalLeading = m_nInternalLeading;
    tm.tmExternalLeading = m_nExternalLeading;
    tm.tmAveCharWidth = m_advance['x'];
    tm.tmMaxCharWidth = std::max(*std::max_element(m_advance.begin(), m_advance.end()), m_nPairAdvance);
    return tm;
}

CFakeFontMetrics CFakeFontFactory::DefaultMapping(const LOGFONT& lf) {
    int size = lf.lfHeight == 0 ? 16 : std::abs(lf.lfHeight);
    CFakeFontMetrics metrics;
    // Adding 8 rounds to the nearest: size 13 gives 138 / 16 = 8.
    int letter = lf.lfWidth > 0 ? lf.lfWidth : std::max((size * 10 + 8) / 16, 1);
    metrics.SetUniformAdvance(letter);
    metrics.m_nAscent = size * 3 / 4;
    // Taken as the remainder so that the two add up to size exactly: 13 gives 9 and 4.
    metrics.m_nDescent = size - metrics.m_nAscent;
    return metrics;
}

std::shared_ptr<IFontHandle> CFakeFontFactory::CreateFont(const LOGFONT& lf) {
    ++m_nAttempts;
    if (m_bFailAll)
        return nullptr;
    // The countdown switches itself off at 0. After FailNth(2) the first call leaves 1 and
    // succeeds, the second fails, and later ones succeed.
    if (m_nFailNth > 0 && --m_nFailNth == 0)
        return nullptr;
    m_created.push_back(lf);
    return std::make_shared<CFakeFont>(lf, m_mapping(lf));
}

namespace {
void Plot(CPixelImage& image, const CPixelClip& clip, int x, int y,
          std::uint32_t fg) {
    if (image.Contains(x, y) && clip.Contains(x, y))
        image.Set(x, y, fg);
}

// One byte's pattern in [x, x + cx) x [y, y + height); bar fills the marker row.
void DrawByte(CPixelImage& image, const CPixelClip& clip, int x, int y, int cx,
              int height, BYTE b, bool bar, std::uint32_t fg) {
    if (cx <= 0 || height <= 1)
        return;
    // For x = 0 and cx = 10 the pattern covers columns 1 to 8; a cell one pixel wide has to use
    // column x itself.
    int left = cx >= 2 ? x + 1 : x;
    int right = std::max(x + cx - 1, left + 1);  // exclusive
    if (bar) {
        for (int px = left; px < right; ++px)
            Plot(image, clip, px, y + 1, fg);
    } else {
        Plot(image, clip, left, y + 1, fg);
    }
    for (int k = 0; k < 8 && 2 + k < height; ++k)
        if (b & (1 << k))
            for (int px = left; px < right; ++px)
                Plot(image, clip, px, y + 2 + k, fg);
}
}  // namespace

void DrawFakeGlyph(CPixelImage& image, const CPixelClip& clip, int x, int y,
                   int cx, int height, const BYTE* pch, int nLength, std::uint32_t fg) {
    if (nLength >= 2) {
        // With an odd width the second half takes the spare pixel: 15 splits into 7 and 8.
        int half = cx / 2;
        DrawByte(image, clip, x, y, half, height, pch[nLength - 2], true, fg);
        DrawByte(image, clip, x + half, y, cx - half, height, pch[nLength - 1], true, fg);
    } else {
        DrawByte(image, clip, x, y, cx, height, pch[0], false, fg);
    }
}

int ReadFakeGlyph(const CPixelImage& image, int x, int y) {
    // Ten rows are needed: the background, the marker and eight bits.
    if (!image.Contains(x, y) || !image.Contains(x + 1, y + 9))
        return -1;
    std::uint32_t bg = image.At(x, y);
    if (image.At(x + 1, y + 1) == bg)
        return -1;
    int b = 0;
    for (int k = 0; k < 8; ++k)
        if (image.At(x + 1, y + 2 + k) != bg)
            b |= 1 << k;
    return b;
}
