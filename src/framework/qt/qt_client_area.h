// The client-area widget of a view window: it shows the window's image and
// hands every input event to the window, which turns it into the view's
// messages.
#pragma once
#include <QWidget>

#include "framework/qt/qt_view_window.h"

class CQtViewWindow::CClientArea : public QWidget {
public:
    explicit CClientArea(CQtViewWindow* pWindow);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // Tab and Shift+Tab are typed into the view, never used to move the focus.
    bool focusNextPrevChild(bool next) override;

private:
    CQtViewWindow* m_pWindow;
};
