// Pixel images and pixel masks for the headless backend: a window's client
// area, its invalid region, a printed page.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/geometry.h"

// Colours of the headless screen (0xAARRGGBB). The window background differs
// from the text background, so an image shows where text cells were drawn.
constexpr std::uint32_t HEADLESS_TEXT_COLOR = 0xFF000000;
constexpr std::uint32_t HEADLESS_TEXT_BACKGROUND = 0xFFFFFFFF;
constexpr std::uint32_t HEADLESS_WINDOW_BACKGROUND = 0xFFF0F0F0;

// What DSTINVERT does to one pixel.
inline std::uint32_t InvertPixel(std::uint32_t p) { return p ^ 0x00FFFFFFu; }

class CPixelImage {
public:
    CPixelImage() = default;
    CPixelImage(int cx, int cy, std::uint32_t fill);

    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_cx && y < m_cy; }
    std::uint32_t At(int x, int y) const { return m_px[Index(x, y)]; }
    void Set(int x, int y, std::uint32_t p) { m_px[Index(x, y)] = p; }
    void Fill(const RECT& rc, std::uint32_t p);
    // New size; the overlap with the old pixels keeps them, the rest is fill.
    void Resize(int cx, int cy, std::uint32_t fill);
    const std::vector<std::uint32_t>& Pixels() const { return m_px; }

    bool operator==(const CPixelImage& o) const {
        return m_cx == o.m_cx && m_cy == o.m_cy && m_px == o.m_px;
    }
    // Where the two first differ, as "(x, y): 0x... vs 0x..." (or a size
    // mismatch); empty when equal. For test messages.
    std::string DescribeDifference(const CPixelImage& o) const;
    // Writes a binary PPM (for looking at a failing test's image).
    bool WritePpm(const std::string& path) const;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_cx) +
               static_cast<std::size_t>(x);
    }
    int m_cx = 0;
    int m_cy = 0;
    std::vector<std::uint32_t> m_px;
};

// One flag per pixel: a region of any shape.
class CPixelMask {
public:
    CPixelMask() = default;
    CPixelMask(int cx, int cy) : m_cx(cx), m_cy(cy), m_bits(Size(cx, cy), 0) {}

    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    bool Get(int x, int y) const {
        return x >= 0 && y >= 0 && x < m_cx && y < m_cy && m_bits[Index(x, y)] != 0;
    }
    void Set(int x, int y, bool on) { m_bits[Index(x, y)] = on ? 1 : 0; }
    // Sets every pixel of rc (clipped to the mask).
    void Add(const RECT& rc);
    void Clear();
    void Resize(int cx, int cy);
    bool IsEmpty() const;
    // The bounding box; empty for an empty mask.
    CRect Bounds() const;
    // The number of set pixels.
    long Count() const;
    bool operator==(const CPixelMask& o) const {
        return m_cx == o.m_cx && m_cy == o.m_cy && m_bits == o.m_bits;
    }

private:
    static std::size_t Size(int cx, int cy) {
        return static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy);
    }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_cx) +
               static_cast<std::size_t>(x);
    }
    int m_cx = 0;
    int m_cy = 0;
    std::vector<std::uint8_t> m_bits;
};

// Where drawing may change pixels: a rectangle, and optionally a mask too.
struct CPixelClip {
    CRect m_rect;
    const CPixelMask* m_pMask = nullptr;
    bool Contains(int x, int y) const {
        return m_rect.PtInRect(POINT{x, y}) && (!m_pMask || m_pMask->Get(x, y));
    }
};
