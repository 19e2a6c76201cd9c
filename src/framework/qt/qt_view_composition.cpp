// The input method's composition, drawn inside the caret's display line.
//
// While the user composes, the line holding the caret is shown with the
// composition at the caret and the rest of the line pushed to the right of
// it, as other editors show it. This is a picture only: the client image,
// the document and the view's layout and scroll position stay as they are,
// and the widget draws the band of that line from the image with the
// composition spliced in. When the composition would pass the right edge,
// the whole band is shown moved left so that the composition and its cursor
// stay in sight; after the commit or a cancel the widget shows the image
// again, which is what the view last painted.
//
// The input method's own formats (underlines, the highlighted clause) and
// its cursor inside the composition are drawn as it gives them; the caret
// and the candidate window follow that cursor.
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPainter>

#include "framework/window/dc.h"
#include "framework/qt/qt_client_area.h"
#include "framework/qt/qt_image_device.h"
#include "framework/qt/qt_view_window.h"

namespace {

constexpr int CURSOR_WIDTH = 2;

void DrawUnderline(QPainter& painter, QTextCharFormat::UnderlineStyle style, int x0, int x1, int y,
                   const QColor& color) {
    QPen pen(color);
    pen.setWidth(1);
    switch (style) {
    case QTextCharFormat::NoUnderline: return;
    case QTextCharFormat::DashUnderline: pen.setStyle(Qt::DashLine); break;
    case QTextCharFormat::DotLine:
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline: pen.setStyle(Qt::DotLine); break;
    case QTextCharFormat::DashDotLine: pen.setStyle(Qt::DashDotLine); break;
    case QTextCharFormat::DashDotDotLine: pen.setStyle(Qt::DashDotDotLine); break;
    default: break;
    }
    painter.setPen(pen);
    painter.drawLine(x0, y, x1 - 1, y);
}

}  // namespace

// Where the composition goes: the band of the caret's line, the font it is
// drawn in, and how far the band is shown moved left.
struct CQtViewWindow::CompositionLayout {
    QFont font;
    int nAscent = 0;
    QRect band;      // the caret's display line across the client area
    int xCaret = 0;  // where the composition goes in the image
    int xEnd = 0;    // the end of what it stands for (a selection on the line)
    int xTab = -1;   // the first TAB from xEnd, which keeps its tab stop
    int nTabWidth = 0;
    int xOrigin = 0;
    int nShift = 0;  // the band is shown this many pixels to the left
    int cxText = 0;  // the composition's width
    int xCursor = 0; // the composition cursor, from the composition's start
    int Start() const { return xCaret - nShift; }
};

void CQtViewWindow::SetComposition(const QInputMethodEvent* e) {
    QRegion before = IsComposing() ? QRegion(CompositionBand()) : QRegion();
    m_strComposition = e->preeditString();
    m_compositionFormats.clear();
    m_nCompositionCursor = int(m_strComposition.size());
    m_bCompositionCursorShown = true;
    for (const QInputMethodEvent::Attribute& a : e->attributes()) {
        if (a.type == QInputMethodEvent::TextFormat) {
            QTextCharFormat f = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            if (f.isValid() && a.length > 0)
                m_compositionFormats.push_back({a.start, a.length, f});
        } else if (a.type == QInputMethodEvent::Cursor) {
            m_nCompositionCursor = std::clamp(a.start, 0, int(m_strComposition.size()));
            m_bCompositionCursorShown = a.length != 0;
        }
    }
    QRegion after = IsComposing() ? QRegion(CompositionBand()) : QRegion();
    if (!(before | after).isEmpty())
        m_pClient->update(before | after);
    if (m_pClient->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void CQtViewWindow::CancelComposition() {
    const QRegion band(CompositionBand());
    // An input method may commit what it holds in answer: that text goes in
    // at the caret, where the user saw it.
    QGuiApplication::inputMethod()->reset();
    m_strComposition.clear();
    m_compositionFormats.clear();
    m_nCompositionCursor = 0;
    m_pClient->update(band);
}

CQtViewWindow::CompositionLayout CQtViewWindow::LayoutComposition() const {
    CompositionLayout l;
    // The view's own font, as its paint selects it.
    std::shared_ptr<CQtFont> font = ScreenDefaultFont();
    if (IsCreated()) {
        QImage scratch(1, 1, QImage::Format_RGB32);
        CQtImageDevice device(&scratch, QRegion(), font);
        CDC dc;
        dc.SetDevices(&device);
        GetView()->OnPrepareDC(&dc, nullptr);
        dc.SetDevices(nullptr);
        if (device.GetSelectedFont())
            font = device.GetSelectedFont();
    }
    l.font = font->GetQFont();
    l.nAscent = font->GetMetrics().tmAscent;
    // The caret is as high as the view's lines.
    QRect caret = GetCaretRect();
    int cy = GetCaret().m_bCreated && caret.height() > 0 ? caret.height() : font->GetMetrics().tmHeight;
    QPoint at = GetCaret().m_bCreated ? caret.topLeft() : QPoint(0, 0);
    const int cxClient = ClientRect().Width();
    l.band = QRect(0, at.y(), cxClient, cy);
    l.xCaret = at.x();
    l.xEnd = at.x();
    // Where the view puts it: in place of a selection on the caret's line
    // (hidden meanwhile), the text after the next TAB in its place.
    CCompositionSpan span;
    if (IsCreated() && GetView()->GetCompositionSpan(span)) {
        l.xCaret = span.xStart;
        l.xEnd = std::max(span.xEnd, span.xStart);
        l.xTab = span.xTab >= l.xEnd ? span.xTab : -1;
        l.nTabWidth = span.nTabWidth;
        l.xOrigin = span.xOrigin;
    }

    QFontMetrics metrics(l.font);
    l.cxText = metrics.horizontalAdvance(m_strComposition);
    l.xCursor = metrics.horizontalAdvance(m_strComposition.left(m_nCompositionCursor));
    // Its end in sight, but never its start pushed past the left edge; a
    // composition wider than the window keeps its cursor in sight instead.
    int nShift = 0;
    if (l.xCaret + l.cxText + CURSOR_WIDTH > cxClient)
        nShift = l.xCaret + l.cxText + CURSOR_WIDTH - cxClient;
    if (l.xCaret - nShift < 0)
        nShift = l.xCaret;
    int xCursor = l.xCaret - nShift + l.xCursor;
    if (xCursor + CURSOR_WIDTH > cxClient)
        nShift += xCursor + CURSOR_WIDTH - cxClient;
    else if (xCursor < 0)
        nShift += xCursor;
    l.nShift = nShift;
    return l;
}

QRect CQtViewWindow::CompositionBand() const { return LayoutComposition().band; }

QRect CQtViewWindow::CompositionCursorRect() const {
    CompositionLayout l = LayoutComposition();
    return QRect(l.Start() + l.xCursor, l.band.top(), CURSOR_WIDTH, l.band.height());
}

void CQtViewWindow::PaintComposition(QPainter& painter) {
    if (!IsComposing())
        return;
    const CompositionLayout l = LayoutComposition();
    const QRect& band = l.band;
    const qreal dpr = m_image.devicePixelRatio();
    auto source = [&](int x0, int x1) {
        return QRectF(x0 * dpr, band.top() * dpr, (x1 - x0) * dpr, band.height() * dpr);
    };
    painter.save();
    painter.setClipRect(band, Qt::IntersectClip);
    painter.fillRect(band, GetBackground());
    // The line before the composition, and after it the rest of the line
    // from the end of what it replaces: up to the next TAB moved by the
    // composition's width, and from that TAB's stop on as the TAB then
    // reaches its stop (in place while the composition fits before it).
    const int cxClient = band.width();
    const int xCaret = std::clamp(l.xCaret, 0, cxClient);
    const int xEnd = std::clamp(l.xEnd, xCaret, cxClient);
    const int delta = xCaret + l.cxText - xEnd;
    auto piece = [&](int x0, int x1, int xTo) {
        if (x1 > x0)
            painter.drawImage(QRectF(xTo - l.nShift, band.top(), x1 - x0, band.height()), m_image,
                              source(x0, x1));
    };
    piece(0, xCaret, 0);
    if (l.xTab < 0 || l.nTabWidth <= 0) {
        piece(xEnd, cxClient, xEnd + delta);
    } else {
        const int xTab = std::clamp(l.xTab, xEnd, cxClient);
        auto nextStop = [&](int x) {
            return l.xOrigin + (std::max(x - l.xOrigin, 0) / l.nTabWidth + 1) * l.nTabWidth;
        };
        piece(xEnd, xTab, xEnd + delta);
        const int xStop = std::min(nextStop(l.xTab), cxClient);
        piece(xStop, cxClient, nextStop(l.xTab + delta));
    }

    // The composition, one run of characters of the same format at a time.
    QFontMetrics metrics(l.font);
    const int x0 = l.Start();
    const int baseline = band.top() + l.nAscent;
    painter.setFont(l.font);
    // The format of one character: the input method's formats that cover
    // it, later ones over earlier ones; with none given at all, a plain
    // underline.
    auto formatAt = [this](int i) {
        QTextCharFormat f;
        if (m_compositionFormats.empty()) {
            f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
            return f;
        }
        for (const CompositionFormat& r : m_compositionFormats)
            if (i >= r.nStart && i < r.nStart + r.nLength)
                f.merge(r.format);
        return f;
    };
    const int n = int(m_strComposition.size());
    for (int i = 0; i < n;) {
        QTextCharFormat f = formatAt(i);
        int j = i + 1;
        while (j < n && formatAt(j) == f)
            ++j;
        const int xa = x0 + metrics.horizontalAdvance(m_strComposition.left(i));
        const int xb = x0 + metrics.horizontalAdvance(m_strComposition.left(j));
        QRect cell(xa, band.top(), xb - xa, band.height());
        if (f.hasProperty(QTextFormat::BackgroundBrush))
            painter.fillRect(cell, f.background());
        QColor ink = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color()
                                                                   : QColor(Qt::black);
        // The whole composition is drawn in each run's cell, so that the
        // characters keep the shapes and positions of the whole string.
        painter.save();
        painter.setClipRect(cell, Qt::IntersectClip);
        painter.setPen(ink);
        painter.drawText(QPointF(x0, baseline), m_strComposition);
        painter.restore();
        QTextCharFormat::UnderlineStyle style = f.underlineStyle();
        if (style == QTextCharFormat::NoUnderline && f.fontUnderline())
            style = QTextCharFormat::SingleUnderline;
        QColor line = f.hasProperty(QTextFormat::TextUnderlineColor) ? f.underlineColor() : ink;
        DrawUnderline(painter, style, xa, xb, band.bottom(), line);
        i = j;
    }
    // The composition's own cursor, blinking as the caret does.
    if (m_bCompositionCursorShown && m_bCaretBlinkOn)
        painter.fillRect(QRect(x0 + l.xCursor, band.top(), CURSOR_WIDTH, band.height()), Qt::black);
    painter.restore();
}
