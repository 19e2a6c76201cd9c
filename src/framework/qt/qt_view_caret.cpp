// The view window's caret: a solid block drawn inverted over the client
// image, hidden when created, shown while every HideCaret has been matched,
// and blinking at the desktop's cursor flash rate.
#include <QApplication>
#include <QPainter>

#include "framework/qt/qt_client_area.h"
#include "framework/qt/qt_view_window.h"

QRect CQtViewWindow::GetCaretRect() const { return m_bCaretCreated ? m_caret : QRect(); }

bool CQtViewWindow::IsCaretVisible() const { return m_bCaretCreated && m_nCaretHideLevel == 0; }

// Restarts the blink with the caret on, so that it shows at once wherever
// it has just been put.
void CQtViewWindow::CaretChanged() {
    m_bCaretBlinkOn = true;
    int flash = QApplication::cursorFlashTime();
    if (IsCaretVisible() && flash > 0)
        m_blink.start(flash / 2);
    else
        m_blink.stop();
    if (m_bCaretCreated)
        m_pClient->update(m_caret);
    // The input method places its window at the caret.
    if (m_pClient->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void CQtViewWindow::BlinkCaret() {
    m_bCaretBlinkOn = !m_bCaretBlinkOn;
    m_pClient->update(IsComposing() ? CompositionCursorRect() : m_caret);
}

// While the user composes, the composition's own cursor stands for the
// caret (qt_view_composition.cpp).
void CQtViewWindow::PaintCaret(QPainter& painter) {
    if (IsComposing() || !IsCaretVisible() || !m_bCaretBlinkOn || m_caret.isEmpty())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(m_caret, Qt::white);
    painter.restore();
}

void CQtViewWindow::CreateCaret(int nWidth, int nHeight) {
    if (m_bCaretCreated)
        m_pClient->update(m_caret);
    m_bCaretCreated = true;
    m_caret = QRect(0, 0, std::max(nWidth, 0), std::max(nHeight, 0));
    m_nCaretHideLevel = 1;
    CaretChanged();
}

void CQtViewWindow::DestroyCaret() {
    if (m_bCaretCreated)
        m_pClient->update(m_caret);
    m_bCaretCreated = false;
    m_nCaretHideLevel = 0;
    m_blink.stop();
}

void CQtViewWindow::SetCaretPos(int x, int y) {
    if (!m_bCaretCreated)
        return;
    m_pClient->update(m_caret);
    m_caret.moveTo(x, y);
    CaretChanged();
}

void CQtViewWindow::ShowCaret() {
    if (m_bCaretCreated && m_nCaretHideLevel > 0) {
        --m_nCaretHideLevel;
        CaretChanged();
    }
}

void CQtViewWindow::HideCaret() {
    if (m_bCaretCreated) {
        ++m_nCaretHideLevel;
        CaretChanged();
    }
}
