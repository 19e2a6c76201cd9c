// The view window's client image: size changes, invalidation, painting and
// window scrolling. The client-area widget's event handlers are here too;
// they pass every event on to the window.
#include "framework/qt/qt_view_window.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "framework/app.h"
#include "framework/dc.h"
#include "framework/frame_wnd.h"
#include "framework/qt/qt_client_area.h"
#include "framework/qt/qt_image_device.h"

CQtViewWindow::CClientArea::CClientArea(CQtViewWindow* pWindow)
    : QWidget(pWindow), m_pWindow(pWindow) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(255, 255, 255));
    setPalette(pal);
}

bool CQtViewWindow::CClientArea::event(QEvent* e) {
    // Tab and Shift+Tab belong to the view: take them before the focus chain.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

void CQtViewWindow::CClientArea::paintEvent(QPaintEvent* e) { m_pWindow->ClientPaintEvent(e->region()); }
void CQtViewWindow::CClientArea::resizeEvent(QResizeEvent*) { m_pWindow->ClientResized(size()); }
void CQtViewWindow::CClientArea::keyPressEvent(QKeyEvent* e) { m_pWindow->KeyPress(e); }
void CQtViewWindow::CClientArea::keyReleaseEvent(QKeyEvent* e) { m_pWindow->KeyRelease(e); }
void CQtViewWindow::CClientArea::inputMethodEvent(QInputMethodEvent* e) { m_pWindow->InputMethod(e); }
QVariant CQtViewWindow::CClientArea::inputMethodQuery(Qt::InputMethodQuery query) const {
    return m_pWindow->InputMethodQuery(query);
}
void CQtViewWindow::CClientArea::mousePressEvent(QMouseEvent* e) { m_pWindow->MousePress(e); }
void CQtViewWindow::CClientArea::mouseMoveEvent(QMouseEvent* e) { m_pWindow->MouseMove(e); }
void CQtViewWindow::CClientArea::mouseReleaseEvent(QMouseEvent* e) { m_pWindow->MouseRelease(e); }
// The view's class asks for double-clicks, and it has no handler for them:
// the second press of a double-click does nothing.
void CQtViewWindow::CClientArea::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
void CQtViewWindow::CClientArea::wheelEvent(QWheelEvent* e) { m_pWindow->Wheel(e); }
void CQtViewWindow::CClientArea::focusInEvent(QFocusEvent* e) { m_pWindow->FocusIn(e->reason()); }
void CQtViewWindow::CClientArea::focusOutEvent(QFocusEvent* e) {
    m_pWindow->FocusOut(e->reason());
}
bool CQtViewWindow::CClientArea::focusNextPrevChild(bool) { return false; }

CQtViewWindow::CQtViewWindow(CView* pView, QWidget* pParent) : QWidget(pParent), m_pView(pView) {
    m_pClient = new CClientArea(this);
    setFocusProxy(m_pClient);
    CreateScrollBars();
    m_image = QImage(m_pClient->size(), QImage::Format_RGB32);
    m_image.fill(GetBackground());

    m_cs.style = WS_CHILD | WS_VISIBLE;
    m_cs.cx = m_image.width();
    m_cs.cy = m_image.height();
    if (!m_pView || !m_pView->PreCreateWindow(m_cs))
        return;
    m_bCreated = true;
    m_bars[0].bShown = (m_cs.style & WS_HSCROLL) != 0;
    m_bars[1].bShown = (m_cs.style & WS_VSCROLL) != 0;
    SyncBar(SB_HORZ);
    SyncBar(SB_VERT);
    m_pView->AttachHost(this);
    // A new window is painted in full.
    AddInvalid(ClientRect(), true);

    m_blink.setTimerType(Qt::CoarseTimer);
    connect(&m_blink, &QTimer::timeout, this, [this] { BlinkCaret(); });
    // The notice goes unless something else has taken the message pane.
    m_notice.setSingleShot(true);
    connect(&m_notice, &QTimer::timeout, this, [this] {
        CFrameWnd* pFrame = AfxGetMainWnd();
        if (pFrame && pFrame->GetMessageText() == m_strNotice)
            pFrame->OnMenuSelect(0);
        m_strNotice.clear();
    });
}

CQtViewWindow::~CQtViewWindow() { DetachView(); }

void CQtViewWindow::DetachView() {
    if (m_bCreated && m_pView && m_pView->GetHost() == this) {
        if (CWnd::GetCapture() == m_pView)
            CWnd::ReleaseCapture();
        m_pView->AttachHost(nullptr);
    }
    m_bCreated = false;
    m_pView = nullptr;
    m_blink.stop();
}

void CQtViewWindow::SendSize() {
    // A window not shown yet has no resize events: lay it out now.
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
    }
    ClientResized(m_pClient->size(), true);
}

QWidget* CQtViewWindow::GetClientWidget() const { return m_pClient; }

QColor CQtViewWindow::GetBackground() const { return m_pClient->palette().color(QPalette::Base); }

int CQtViewWindow::GetViewEncoding() const {
    if (!m_bCreated)
        return 0;
    CClientDC dc(m_pView);
    m_pView->OnPrepareDC(&dc, nullptr);
    return dc.GetEncoding();
}

void CQtViewWindow::AddInvalid(const QRegion& region, bool bErase) {
    QRegion r = region & ClientRect();
    if (r.isEmpty())
        return;
    m_invalid |= r;
    if (bErase)
        m_bErase = true;
    m_pClient->update(r);
}

// What drawing changed must reach the screen; inside a paint event the
// event's own region is drawn at its end.
void CQtViewWindow::ShowChanged(const QRegion& region) {
    if (m_bInPaintEvent)
        m_shownInPaint |= region;
    else
        m_pClient->update(region);
}

void CQtViewWindow::ClientResized(const QSize& size, bool bForce) {
    int oldCx = m_image.width(), oldCy = m_image.height();
    if (size == m_image.size()) {
        if (bForce && m_bCreated)
            m_pView->OnSize(SIZE_RESTORED, oldCx, oldCy);
        return;
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(GetBackground());
    if (!m_image.isNull()) {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, m_image);
    }
    m_image = std::move(image);
    m_invalid &= ClientRect();
    if (!m_bCreated)
        return;
    int cx = size.width(), cy = size.height();
    m_cs.cx = cx;
    m_cs.cy = cy;
    bool redrawAll = ((m_cs.classStyle & CS_HREDRAW) && cx != oldCx) ||
                     ((m_cs.classStyle & CS_VREDRAW) && cy != oldCy);
    if (redrawAll) {
        AddInvalid(ClientRect(), true);
    } else {
        if (cx > oldCx)
            AddInvalid(QRect(oldCx, 0, cx - oldCx, cy), true);
        if (cy > oldCy)
            AddInvalid(QRect(0, oldCy, cx, cy - oldCy), true);
    }
    m_pView->OnSize(SIZE_RESTORED, cx, cy);
}

void CQtViewWindow::Validate() {
    m_invalid = QRegion();
    m_bErase = false;
}

bool CQtViewWindow::PaintInvalid() {
    if (!m_bCreated || m_invalid.isEmpty())
        return false;
    m_pView->OnPaint();
    return true;
}

void CQtViewWindow::ClientPaintEvent(const QRegion& region) {
    m_bInPaintEvent = true;
    m_shownInPaint = QRegion();
    PaintInvalid();
    m_bInPaintEvent = false;
    QPainter painter(m_pClient);
    painter.setClipRegion(region);
    painter.drawImage(0, 0, m_image);
    QRegion outside = QRegion(m_pClient->rect()) - ClientRect();
    for (const QRect& r : outside)
        painter.fillRect(r, GetBackground());
    PaintComposition(painter);
    PaintCaret(painter);
    // Drawing during the paint that fell outside the event's region.
    QRegion rest = m_shownInPaint - region;
    m_shownInPaint = QRegion();
    if (!rest.isEmpty())
        m_pClient->update(rest);
}

QImage CQtViewWindow::PaintFresh() {
    QImage image(m_image.size(), QImage::Format_RGB32);
    image.fill(GetBackground());
    if (!m_bCreated)
        return image;
    CQtImageDevice device(&image, image.rect(), ScreenDefaultFont());
    CDC dc;
    dc.SetDevices(&device);
    m_pView->OnPrepareDC(&dc, nullptr);
    m_pView->OnDraw(&dc);
    dc.SetDevices(nullptr);
    return image;
}

void CQtViewWindow::GetClientRect(RECT* prc) {
    *prc = RECT{0, 0, m_image.width(), m_image.height()};
}

void CQtViewWindow::InvalidateRect(const RECT* prc, BOOL bErase) {
    AddInvalid(prc ? QRegion(ToQRect(*prc)) : QRegion(ClientRect()), bErase != FALSE);
}

void CQtViewWindow::ScrollWindow(int dx, int dy, const RECT* prcScroll, const RECT* prcClip) {
    QRect client = ClientRect();
    QRect scroll = (prcScroll ? ToQRect(*prcScroll) : client) & client;
    QRect clip = (prcClip ? ToQRect(*prcClip) : client) & client;
    QRect source = scroll & clip;
    if (source.isEmpty())
        return;

    // Every pixel of the clip whose source lies in the scrolled area takes
    // that pixel and its validity; pixels of the scrolled area that receive
    // nothing are uncovered and become invalid.
    QRect dest = source.translated(dx, dy) & clip;
    if (!dest.isEmpty()) {
        QImage moved = m_image.copy(dest.translated(-dx, -dy));
        QPainter p(&m_image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(dest.topLeft(), moved);
    }
    QRegion carried = (m_invalid & dest.translated(-dx, -dy)).translated(dx, dy);
    QRegion uncovered = QRegion(source) - dest;
    m_invalid = (m_invalid - dest) | carried | uncovered;
    if (!uncovered.isEmpty())
        m_bErase = true;

    // The caret moves with the pixels under it.
    if (m_bCaretCreated && source.contains(m_caret.topLeft())) {
        m_pClient->update(m_caret);
        m_caret.translate(dx, dy);
        CaretChanged();
    }
    ShowChanged(QRegion(source) | dest);
}

std::unique_ptr<IDevice> CQtViewWindow::GetClientDevice() {
    auto device = std::make_unique<CQtImageDevice>(&m_image, ClientRect(), ScreenDefaultFont());
    device->SetChangeHandler([this](const QRegion& r) { ShowChanged(r); });
    return device;
}

std::unique_ptr<IDevice> CQtViewWindow::BeginPaint() {
    if (m_bErase && !m_invalid.isEmpty()) {
        QPainter p(&m_image);
        p.setClipRegion(m_invalid);
        p.fillRect(ClientRect(), GetBackground());
    }
    QRegion region = m_invalid;
    m_invalid = QRegion();
    m_bErase = false;
    ShowChanged(region);
    auto device = std::make_unique<CQtImageDevice>(&m_image, region, ScreenDefaultFont());
    device->SetChangeHandler([this](const QRegion& r) { ShowChanged(r); });
    return device;
}

void CQtViewWindow::EndPaint() {}
