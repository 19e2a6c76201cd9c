/*
 * Does set arithmetic on pixel regions stored as banded rectangles. The three compound operators
 * settle empty operands themselves and hand the rest to Combine, which cuts both operands into a
 * grid at their edges, decides each cell by the operation, and joins cells back into bands. The
 * queries and operator== rely on the band order that Combine leaves behind, so code that touches
 * m_rects must keep it.
 */
#include "framework/window/region.h"

#include <algorithm>

namespace {

// A horizontal run of pixels in one band, half-open: right is the first pixel outside. The
// equality lets Combine recognise a strip that repeats the one above.
struct Span {
    int left, right;
    bool operator==(const Span&) const = default;
};

// The spans of the band covering [y0, y1) (the region's bands never cut
// across a break point of the combined edges, so one band covers it or none).
std::vector<Span> SpansAt(const std::vector<CRect>& rects, int y0, int y1) {
    std::vector<Span> spans;
    for (const CRect& r : rects) {
        // Rectangles are sorted by top, so no later one can reach this strip.
        if (r.top > y0)
            break;
        if (r.top <= y0 && r.bottom >= y1)
            spans.push_back({r.left, r.right});
    }
    return spans;
}

// Combine asks only about a cell's left edge: no span starts or ends inside a cell, so that one
// pixel answers for the whole cell.
bool Inside(const std::vector<Span>& spans, int x) {
    for (const Span& s : spans)
        if (x >= s.left && x < s.right)
            return true;
    return false;
}

}  // namespace

CRegion::CRegion(const RECT& rc) {
    if (!CRect(rc).IsRectEmpty())
        m_rects.push_back(CRect(rc));
}

bool CRegion::Contains(int x, int y) const {
    for (const CRect& r : m_rects) {
        if (r.top > y)
            break;
        if (r.PtInRect(POINT{x, y}))
            return true;
    }
    return false;
}

CRect CRegion::GetBox() const {
    CRect box;
    for (const CRect& r : m_rects)
        box.UnionRect(box, r);
    return box;
}

long CRegion::Area() const {
    long n = 0;
    for (const CRect& r : m_rects)
        n += long(r.Width()) * r.Height();
    return n;
}

// Combine builds its result in a separate region, so the operand may be this region itself.
CRegion& CRegion::operator|=(const CRegion& other) {
    if (other.IsEmpty())
        return *this;
    if (IsEmpty())
        return *this = other;
    return *this = Combine(*this, other, Op::Union);
}

CRegion& CRegion::operator&=(const CRegion& other) {
    if (IsEmpty() || other.IsEmpty()) {
        m_rects.clear();
        return *this;
    }
    return *this = Combine(*this, other, Op::Intersect);
}

CRegion& CRegion::operator-=(const CRegion& other) {
    if (IsEmpty() || other.IsEmpty())
        return *this;
    return *this = Combine(*this, other, Op::Subtract);
}

// One shift for every rectangle leaves their order and their touching edges as they were, so the
// bands need no rebuilding.
void CRegion::Offset(int dx, int dy) {
    for (CRect& r : m_rects)
        r.OffsetRect(dx, dy);
}

// Walks the horizontal strips between every top and bottom edge of both
// operands; in each strip the operands' spans are combined the same way
// between every left and right edge. Strips with the spans of the one above
// are joined to it.
CRegion CRegion::Combine(const CRegion& a, const CRegion& b, Op op) {
    // Example, the union of (0, 0, 10, 10) and (5, 5, 15, 15): the edges 0, 5, 10, 15 give three
    // strips, with spans [0, 10), [0, 15) and [5, 15), hence three rectangles.
    std::vector<int> ys;
    for (const CRegion* rgn : {&a, &b})
        for (const CRect& r : rgn->m_rects) {
            ys.push_back(r.top);
            ys.push_back(r.bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    CRegion out;
    std::vector<Span> lastSpans;
    int lastBottom = 0;
    size_t lastBandStart = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        int y0 = ys[i], y1 = ys[i + 1];
        std::vector<Span> sa = SpansAt(a.m_rects, y0, y1), sb = SpansAt(b.m_rects, y0, y1);
        std::vector<int> xs;
        for (const auto* spans : {&sa, &sb})
            for (const Span& s : *spans) {
                xs.push_back(s.left);
                xs.push_back(s.right);
            }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        std::vector<Span> spans;
        for (size_t j = 0; j + 1 < xs.size(); ++j) {
            bool inA = Inside(sa, xs[j]), inB = Inside(sb, xs[j]);
            bool in = op == Op::Union ? (inA || inB) : op == Op::Intersect ? (inA && inB) : (inA && !inB);
            if (!in)
                continue;
            // Touching cells grow one span. Without this, equal sets could be stored with
            // different cuts and compare unequal.
            if (!spans.empty() && spans.back().right == xs[j])
                spans.back().right = xs[j + 1];
            else
                spans.push_back({xs[j], xs[j + 1]});
        }
        // lastBottom stays behind at an empty strip, so the bands on either side of a gap are not
        // joined even when their spans match.
        if (spans.empty())
            continue;
        if (!out.m_rects.empty() && lastBottom == y0 && spans == lastSpans) {
            // Every rectangle of the last band is stretched, since a band shares one bottom.
            for (size_t k = lastBandStart; k < out.m_rects.size(); ++k)
                out.m_rects[k].bottom = y1;
        } else {
            lastBandStart = out.m_rects.size();
            for (const Span& s : spans)
                out.m_rects.push_back(CRect(s.left, y0, s.right, y1));
            lastSpans = std::move(spans);
        }
        lastBottom = y1;
    }
    return out;
}
