#include "framework/qt/qt_text_paint.h"

QRect TextRunBox(const CQtFont& font, int x, int y, int cxRun) {
    return QRect(x, y, cxRun, font.GetMetrics().tmHeight);
}

void PaintTextRun(QPainter& painter, CQtFont& font, int nEncoding, int x, int y,
                  const BYTE* text, const TextUnit* units, int nUnits, int cxRun) {
    QRect box = TextRunBox(font, x, y, cxRun);
    if (box.isEmpty())
        return;
    painter.save();
    painter.setClipRect(box, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.fillRect(box, QT_TEXT_BACKGROUND);
    painter.setPen(QT_TEXT_COLOR);
    painter.setFont(font.GetQFont());
    const qreal baseline = y + font.GetMetrics().tmAscent;
    for (int i = 0; i < nUnits; ++i) {
        const TextUnit& u = units[i];
        const BYTE* pch = text + u.offset;
        if (u.length == 1 && pch[0] == ' ')
            continue;
        painter.drawText(QPointF(u.x, baseline), CQtFont::UnitText(nEncoding, pch, u.length));
    }
    painter.restore();
}
