/*
 * Implements a 32-bit pixel image and a mask with one byte per pixel, each row stored
 * contiguously. Filling clips the rectangle to the bounds first, so callers may pass one that
 * reaches outside, and resizing builds a new object and copies the top-left overlap. Images can
 * also be compared or written to a file.
 */
#include "framework/headless/image.h"

#include <algorithm>
#include <cstdio>

// Negative sizes become 0. The pixel count uses the clamped members, which must therefore be
// declared before m_px, and is multiplied as size_t to avoid int overflow.
CPixelImage::CPixelImage(int cx, int cy, std::uint32_t fill)
    : m_cx(std::max(cx, 0)),
      m_cy(std::max(cy, 0)),
      m_px(static_cast<std::size_t>(m_cx) * static_cast<std::size_t>(m_cy), fill) {}

void CPixelImage::Fill(const RECT& rc, std::uint32_t p) {
    CRect r;
    if (!r.IntersectRect(rc, CRect(0, 0, m_cx, m_cy)))
        return;
    for (int y = r.top; y < r.bottom; ++y)
        std::fill_n(m_px.begin() + static_cast<std::ptrdiff_t>(Index(r.left, y)), r.Width(), p);
}

void CPixelImage::Resize(int cx, int cy, std::uint32_t fill) {
    CPixelImage next(cx, cy, fill);
    for (int y = 0; y < std::min(m_cy, next.m_cy); ++y)
        for (int x = 0; x < std::min(m_cx, next.m_cx); ++x)
            next.Set(x, y, At(x, y));
    *this = std::move(next);
}

// An empty string means the images are equal. Sizes are compared first, since the pixel loop reads
// both images at the same coordinates.
std::string CPixelImage::DescribeDifference(const CPixelImage& o) const {
    char buf[128];
    if (m_cx != o.m_cx || m_cy != o.m_cy) {
        std::snprintf(buf, sizeof buf, "size %dx%d vs %dx%d", m_cx, m_cy, o.m_cx, o.m_cy);
        return buf;
    }
    long count = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < m_cy; ++y)
        for (int x = 0; x < m_cx; ++x)
            if (At(x, y) != o.At(x, y)) {
                if (count++ == 0)
                    fx = x, fy = y;
            }
    if (count == 0)
        return std::string();
    std::snprintf(buf, sizeof buf, "%ld pixels differ, first at (%d, %d): 0x%08X vs 0x%08X", count,
                  fx, fy, At(fx, fy), o.At(fx, fy));
    return buf;
}

bool CPixelImage::WritePpm(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", m_cx, m_cy);
    for (std::uint32_t p : m_px) {
        // The top byte is dropped: 0x00FF8000 is written as 255, 128, 0.
        unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    return std::fclose(f) == 0;
}

// Adds to what is already set, so overlapping rectangles form a union and Count() counts a shared
// pixel once.
void CPixelMask::Add(const RECT& rc) {
    CRect r;
    if (!r.IntersectRect(rc, CRect(0, 0, m_cx, m_cy)))
        return;
    for (int y = r.top; y < r.bottom; ++y)
        std::fill_n(m_bits.begin() + static_cast<std::ptrdiff_t>(Index(r.left, y)), r.Width(), 1);
}

void CPixelMask::Clear() { std::fill(m_bits.begin(), m_bits.end(), 0); }

void CPixelMask::Resize(int cx, int cy) {
    CPixelMask next(cx, cy);
    for (int y = 0; y < std::min(m_cy, cy); ++y)
        for (int x = 0; x < std::min(m_cx, cx); ++x)
            next.Set(x, y, Get(x, y));
    *this = std::move(next);
}

bool CPixelMask::IsEmpty() const {
    return std::none_of(m_bits.begin(), m_bits.end(), [](std::uint8_t b) { return b != 0; });
}

CRect CPixelMask::Bounds() const {
    // Starts inverted so that the first set pixel replaces all four edges. Pixels (2, 3) and (5,
    // 4) give left 2, top 3, right 6, bottom 5, the last two being exclusive.
    CRect r(m_cx, m_cy, 0, 0);
    for (int y = 0; y < m_cy; ++y)
        for (int x = 0; x < m_cx; ++x)
            if (m_bits[Index(x, y)]) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.IsRectEmpty() ? CRect() : r;
}

long CPixelMask::Count() const {
    // Counts bytes equal to 1, while IsEmpty and Bounds accept any nonzero byte; they agree as
    // long as only 0 and 1 are stored.
    return static_cast<long>(std::count(m_bits.begin(), m_bits.end(), std::uint8_t{1}));
}
