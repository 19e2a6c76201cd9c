// The view window's caret: a solid block drawn inverted over the client
// image, hidden when created, shown while every HideCaret has been matched,
// and blinking at the desktop's cursor flash rate.
#include <QApplication>
#include <QPainter>

#include "framework/qt/qt_client_area.h"
#include "framework/qt/qt_rect.h"
#include "framework/qt/qt_view_window.h"

QRect CQtViewWindow::GetCaretRect() const {
    const CCaretState& caret = GetCaret();
    return caret.m_bCreated ? QRect(caret.m_x, caret.m_y, std::max(caret.m_nWidth, 0), std::max(caret.m_nHeight, 0))
                            : QRect();
}

bool CQtViewWindow::IsCaretVisible() const { return GetCaret().IsVisible(); }

// Restarts the blink with the caret on, so that it shows at once wherever
// it has just been put.
void CQtViewWindow::CaretChanged(const CRect& rcOld) {
    m_pClient->update(ToQRect(rcOld));
    m_bCaretBlinkOn = true;
    int flash = QApplication::cursorFlashTime();
    if (IsCaretVisible() && flash > 0)
        m_blink.start(flash / 2);
    else
        m_blink.stop();
    m_pClient->update(GetCaretRect());
    // The input method places its window at the caret.
    if (m_pClient->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void CQtViewWindow::BlinkCaret() {
    m_bCaretBlinkOn = !m_bCaretBlinkOn;
    m_pClient->update(IsComposing() ? CompositionCursorRect() : GetCaretRect());
}

// While the user composes, the composition's own cursor stands for the
// caret (qt_view_composition.cpp).
void CQtViewWindow::PaintCaret(QPainter& painter) {
    QRect caret = GetCaretRect();
    if (IsComposing() || !IsCaretVisible() || !m_bCaretBlinkOn || caret.isEmpty())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(caret, Qt::white);
    painter.restore();
}
