/*
 * Combines half-open rectangles, testing for emptiness before a result counts.
 */
#include "framework/base/geometry.h"

#include <algorithm>

bool CRect::IntersectRect(const RECT& a, const RECT& b) {
    // Sides that only touch share no pixel: [0,10) and [10,20) give left 10 and right 10, which is
    // empty.
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    if (r.IsRectEmpty()) {
        SetRectEmpty();
        return false;
    }
    *this = r;
    return true;
}

bool CRect::UnionRect(const RECT& a, const RECT& b) {
    CRect ra(a), rb(b);
    if (ra.IsRectEmpty()) {
        *this = rb.IsRectEmpty() ? CRect() : rb;
        return !IsRectEmpty();
    }
    if (rb.IsRectEmpty()) {
        *this = ra;
        return true;
    }
    // All four values are computed before SetRect writes, so a or b may be this rectangle.
    SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom));
    return true;
}
