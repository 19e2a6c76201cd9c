// A set of pixels made of rectangles: the invalid region of a window and the
// clip of a paint. Kept in y-x bands: the rectangles are disjoint, sorted by
// top and then by left, rectangles of one band share top and bottom, and no
// two touching bands hold the same spans, so equal sets compare equal.
#pragma once
#include <vector>

#include "framework/base/geometry.h"

class CRegion {
public:
    CRegion() = default;
    // The rectangle's pixels; nothing for an empty rectangle.
    explicit CRegion(const RECT& rc);

    bool IsEmpty() const { return m_rects.empty(); }
    bool Contains(int x, int y) const;
    // The smallest rectangle holding every pixel; empty for no pixel.
    CRect GetBox() const;
    // Pixels in the region.
    long Area() const;
    // The disjoint rectangles, in band order.
    const std::vector<CRect>& Rects() const { return m_rects; }

    CRegion& operator|=(const CRegion& other);
    CRegion& operator&=(const CRegion& other);
    CRegion& operator-=(const CRegion& other);
    friend CRegion operator|(CRegion a, const CRegion& b) { return a |= b; }
    friend CRegion operator&(CRegion a, const CRegion& b) { return a &= b; }
    friend CRegion operator-(CRegion a, const CRegion& b) { return a -= b; }
    void Offset(int dx, int dy);
    void Clear() { m_rects.clear(); }

    bool operator==(const CRegion& o) const { return m_rects == o.m_rects; }

private:
    enum class Op { Union, Intersect, Subtract };
    static CRegion Combine(const CRegion& a, const CRegion& b, Op op);

    std::vector<CRect> m_rects;
};
