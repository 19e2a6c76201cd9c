/*
 * Draws measured runs of text in three ways: glyph runs batched per face, one drawText per
 * character, or a copy of ready cells into an image. The two painter paths share BeginRun, which
 * clips to the run's box and fills it, then skip plain spaces and hand unreadable bytes to
 * PaintBytePlaceholder. CopyTextRunCells checks the whole run before it writes a pixel, so a false
 * result leaves the image untouched for PaintTextRun.
 */
#include "framework/qt/qt_text_paint.h"

#include <QGlyphRun>
#include <QList>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Clips to the run's box and fills it; returns the baseline, or nothing
// drawn when the box is empty.
bool BeginRun(QPainter& painter, const CQtFont& font, int x, int y, int cxRun, qreal* baseline) {
    QRect box = TextRunBox(font, x, y, cxRun);
    if (box.isEmpty())
        return false;
    // Saved only once the box is known not to be empty: after true the caller owes one restore(),
    // after false none.
    painter.save();
    // A clip already set is narrowed, never widened; without one the box becomes the clip.
    painter.setClipRect(box, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.fillRect(box, QT_TEXT_BACKGROUND);
    painter.setPen(QT_TEXT_COLOR);
    painter.setFont(font.GetQFont());
    *baseline = y + font.GetMetrics().tmAscent;
    return true;
}

// The box's fill already gives a space its pixels, so the painters skip it.
bool IsSpace(const BYTE* text, const TextUnit& u) { return u.length == 1 && text[u.offset] == ' '; }

// The glyph lists of one paint, per face; kept between runs so that a paint
// of many runs allocates once.
struct FaceGlyphs {
    // Entries at the same place in both lists describe one glyph, so the two are always appended
    // to together.
    QList<quint32> indexes;
    QList<QPointF> positions;
};

}  // namespace

QRect TextRunBox(const CQtFont& font, int x, int y, int cxRun) {
    return QRect(x, y, cxRun, font.GetMetrics().tmHeight);
}

void PaintBytePlaceholder(QPainter& painter, const CQtFont& font, int x, int y, int cx, BYTE b) {
    const int h = font.GetMetrics().tmHeight;
    if (cx < 3 || h < 3)
        return;
    // The box spans the letters' height, inside the cell by a pixel.
    const int top = y + std::max(1, font.GetMetrics().tmInternalLeading);
    // With y 0, height 16, ascent 12 and internal leading 3, top is 3 and bottom is min(15, 13) =
    // 13, a box 10 high.
    const int bottom = y + std::min(h - 1, font.GetMetrics().tmAscent + 1);
    const QRect box(x + 1, top, cx - 2, std::max(2, bottom - top));
    painter.save();
    painter.setPen(QT_TEXT_COLOR);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen outlines one pixel beyond the rectangle's width and height, so both are
    // reduced by one to stay in the box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setFont(font.PlaceholderFont());
    static const char kHex[] = "0123456789ABCDEF";
    // High half first: 0xE9 gives 14 and 9, shown as E9.
    const QString digits = QString(QChar(kHex[b >> 4])) + QChar(kHex[b & 15]);
    painter.drawText(box, Qt::AlignCenter, digits);
    painter.restore();
}

bool RunNeedsPerCharacterPaint(const CQtFont& font) {
    // Decorations are drawn by drawText under each string it is given, so a
    // run would get one line where each character now gets its own.
    const QFont& f = font.GetQFont();
    return f.underline() || f.strikeOut() || f.overline();
}

void PaintTextRun(QPainter& painter, CQtFont& font, int nEncoding, int x, int y,
                  const BYTE* text, const TextUnit* units, int nUnits, int cxRun) {
    if (RunNeedsPerCharacterPaint(font)) {
        PaintTextRunPerCharacter(painter, font, nEncoding, x, y, text, units, nUnits, cxRun);
        return;
    }
    qreal baseline;
    if (!BeginRun(painter, font, x, y, cxRun, &baseline))
        return;
    static std::vector<FaceGlyphs> faces;  // painting happens on the UI thread only
    // Emptied but not removed: entries left by a font with more faces stay empty and are skipped
    // when drawing.
    for (FaceGlyphs& f : faces) {
        f.indexes.clear();
        f.positions.clear();
    }
    for (int i = 0; i < nUnits; ++i) {
        const TextUnit& u = units[i];
        if (IsSpace(text, u))
            continue;
        if (CQtFont::IsBytePlaceholder(nEncoding, text + u.offset, u.length)) {
            PaintBytePlaceholder(painter, font, u.x, y, u.cx, text[u.offset]);
            continue;
        }
        auto [glyphs, count] = font.UnitGlyphs(nEncoding, text + u.offset, u.length);
        const QPointF origin(u.x, baseline);
        for (int g = 0; g < count; ++g) {
            // The list grows to the highest face number met: face 2 on an empty list makes three
            // entries.
            if (size_t(glyphs[g].rawFont) >= faces.size())
                faces.resize(size_t(glyphs[g].rawFont) + 1);
            FaceGlyphs& face = faces[size_t(glyphs[g].rawFont)];
            face.indexes.append(glyphs[g].index);
            face.positions.append(origin + glyphs[g].offset);
        }
    }
    const std::vector<QRawFont>& rawFonts = font.RawFonts();
    for (size_t f = 0; f < faces.size() && f < rawFonts.size(); ++f) {
        if (faces[f].indexes.isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(rawFonts[f]);
        run.setGlyphIndexes(faces[f].indexes);
        run.setPositions(faces[f].positions);
        // The positions already include the unit's x and the baseline, so the run is drawn from
        // the origin.
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    painter.restore();
}

void PaintTextRunPerCharacter(QPainter& painter, CQtFont& font, int nEncoding, int x, int y,
                              const BYTE* text, const TextUnit* units, int nUnits, int cxRun) {
    qreal baseline;
    if (!BeginRun(painter, font, x, y, cxRun, &baseline))
        return;
    for (int i = 0; i < nUnits; ++i) {
        const TextUnit& u = units[i];
        if (IsSpace(text, u))
            continue;
        if (CQtFont::IsBytePlaceholder(nEncoding, text + u.offset, u.length)) {
            PaintBytePlaceholder(painter, font, u.x, y, u.cx, text[u.offset]);
            continue;
        }
        painter.drawText(QPointF(u.x, baseline),
                         CQtFont::UnitText(nEncoding, text + u.offset, u.length));
    }
    painter.restore();
}

bool CopyTextRunCells(QImage& image, const QRegion& clip, CQtFont& font, int nEncoding, int x,
                      int y, const BYTE* text, const TextUnit* units, int nUnits, int cxRun) {
    const qreal dpr = image.devicePixelRatio();
    const int nDpr = int(dpr);
    // Only whole ratios pass: 1.5 truncates to 1, which differs from 1.5, and is refused.
    if (nUnits <= 0 || nDpr < 1 || qreal(nDpr) != dpr || image.format() != QImage::Format_RGB32 ||
        RunNeedsPerCharacterPaint(font))
        return false;
    // The cells must cover the box side by side, so that every pixel of it
    // is written as the fill would.
    static std::vector<CQtFont::Cell> cells;  // painting happens on the UI thread only
    cells.clear();
    int cellX = x;
    for (int i = 0; i < nUnits; ++i) {
        const TextUnit& u = units[i];
        CQtFont::Cell cell;
        // Each unit must start where the last one ended. For x 10 and cxRun 16, units at 10 and
        // 18, each 8 wide, end at 26 and pass; a gap or overlap is refused.
        if (u.x != cellX || u.cx <= 0 ||
            !font.UnitCell(nEncoding, text + u.offset, u.length, u.cx, nDpr, &cell))
            return false;
        cells.push_back(cell);
        cellX += u.cx;
    }
    if (cellX != x + cxRun)
        return false;
    const int h = font.GetMetrics().tmHeight;
    const QRect device = image.rect();
    // Cells hold offsets into this store, so its address is taken only after the last UnitCell
    // call.
    const QRgb* pixels = font.CellPixels();
    uchar* bits = image.bits();
    const qsizetype bpl = image.bytesPerLine();
    const QRegion inside = clip & QRect(x, y, cxRun, h);
    for (const QRect& logical : inside) {
        // Scaled to device pixels, then cut to the image, which keeps the copies below inside its
        // memory.
        const QRect area = QRect(logical.x() * nDpr, logical.y() * nDpr, logical.width() * nDpr,
                                 logical.height() * nDpr) &
                           device;
        for (int i = 0; i < nUnits; ++i) {
            const CQtFont::Cell& cell = cells[size_t(i)];
            const QRect cellRect(units[i].x * nDpr, y * nDpr, cell.width, cell.height);
            const QRect part = cellRect & area;
            if (part.isEmpty())
                continue;
            // Skips the rows and columns of the cell that the clip cuts off: a cell at device x 20
            // with an area from 23 starts 3 pixels in.
            const QRgb* from = pixels + cell.offset +
                               qsizetype(part.top() - cellRect.top()) * cell.width +
                               (part.left() - cellRect.left());
            uchar* to = bits + part.top() * bpl + qsizetype(part.left()) * 4;
            const size_t nBytes = size_t(part.width()) * 4;
            // QRect's bottom() is the last row inside, hence <=. The source advances in pixels,
            // the destination in bytes.
            for (int row = part.top(); row <= part.bottom(); ++row, from += cell.width, to += bpl)
                std::memcpy(to, from, nBytes);
        }
    }
    return true;
}
