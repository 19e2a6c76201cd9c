// Rectangles between the framework and Qt.
#pragma once
#include <QRect>
#include <QRegion>

#include "framework/base/geometry.h"
#include "framework/window/region.h"

// The pixels of a RECT ([left, right) x [top, bottom)); empty when it holds
// none (Qt would turn a reversed rectangle round instead).
inline QRect ToQRect(const RECT& rc) {
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return QRect();
    return QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

// The region's pixels as a QRegion.
inline QRegion ToQRegion(const CRegion& rgn) {
    QRegion r;
    for (const CRect& rc : rgn.Rects())
        r += ToQRect(rc);
    return r;
}
