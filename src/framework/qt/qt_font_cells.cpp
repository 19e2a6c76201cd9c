// The cells of a font: each unit drawn once into a cell of its own, kept
// side by side in one block of pixels, for the screen to copy runs from.
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "framework/qt/qt_font.h"
#include "framework/qt/qt_text_paint.h"

namespace {
// A unit's cell slot when the unit has no cell image.
constexpr int NO_CELL = -2;
// The cells of one font stop growing here (a few thousand CJK cells at 16
// pixels and a pixel ratio of 2); further units are drawn as before.
constexpr qsizetype MAX_CELL_BYTES = qsizetype(16) << 20;
}  // namespace

// The unit's glyphs drawn white on black with margins of more than a cell
// around its cell: any pixel that is not black outside the cell has some
// coverage there (white on black shows the faintest coverage, which black on
// white may round away), and in a run it would be blended into a neighbour.
bool CQtFont::InkStaysInCell(int nEncoding, const BYTE* pch, int nLength, int cx, int nDpr) {
    const int h = m_tm.tmHeight;
    const int margin = std::max(h, m_tm.tmMaxCharWidth) + 2;
    QImage probe((cx + 2 * margin) * nDpr, h * nDpr, QImage::Format_RGB32);
    probe.setDevicePixelRatio(nDpr);
    probe.fill(Qt::black);
    auto [glyphs, count] = UnitGlyphs(nEncoding, pch, nLength);
    {
        QPainter painter(&probe);
        painter.setPen(Qt::white);
        const QPointF origin(margin, m_tm.tmAscent);
        for (int g = 0; g < count; ++g) {
            QGlyphRun run;
            run.setRawFont(m_rawFonts[size_t(glyphs[g].rawFont)]);
            run.setGlyphIndexes({glyphs[g].index});
            run.setPositions({origin + glyphs[g].offset});
            painter.drawGlyphRun(QPointF(0, 0), run);
        }
    }
    // Only the margins are looked at, each row's left one and right one.
    const int left = margin * nDpr, right = (margin + cx) * nDpr;
    const int width = probe.width(), height = probe.height();
    for (int row = 0; row < height; ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(probe.constScanLine(row));
        for (int col = 0; col < left; ++col)
            if ((line[col] & 0xFFFFFFu) != 0)
                return false;
        for (int col = right; col < width; ++col)
            if ((line[col] & 0xFFFFFFu) != 0)
                return false;
    }
    return true;
}

int CQtFont::MakeCell(int nEncoding, const BYTE* pch, int nLength, int nDpr) {
    const int cx = Advance(nEncoding, pch, nLength);
    const int h = m_tm.tmHeight;
    const qsizetype pixels = qsizetype(cx) * nDpr * h * nDpr;
    if (cx <= 0 || h <= 0 || qsizetype(m_cellPixels.size() + pixels) * 4 > MAX_CELL_BYTES ||
        !InkStaysInCell(nEncoding, pch, nLength, cx, nDpr))
        return NO_CELL;
    QImage image(cx * nDpr, h * nDpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(nDpr);
    {
        QPainter painter(&image);
        const TextUnit unit{0, nLength, 0, cx};
        PaintTextRun(painter, *this, nEncoding, 0, 0, pch, &unit, 1, cx);
    }
    const Cell cell{qsizetype(m_cellPixels.size()), image.width(), image.height()};
    for (int row = 0; row < image.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        m_cellPixels.insert(m_cellPixels.end(), line, line + image.width());
    }
    m_cells.push_back(cell);
    return int(m_cells.size() - 1);
}

bool CQtFont::UnitCell(int nEncoding, const BYTE* pch, int nLength, int cx, int nDpr,
                       Cell* pCell) {
    if (nDpr != m_nCellDpr) {
        for (auto& table : m_cellTables)
            table.reset();
        m_cells.clear();
        m_cellPixels.clear();
        m_nCellDpr = nDpr;
    }
    int* slot = TableFor(m_cellTables, nEncoding).Slot(pch, nLength);
    if (*slot == NOT_MEASURED)
        *slot = MakeCell(nEncoding, pch, nLength, nDpr);
    if (*slot < 0 || m_cells[size_t(*slot)].width != cx * nDpr)
        return false;
    *pCell = m_cells[size_t(*slot)];
    return true;
}
