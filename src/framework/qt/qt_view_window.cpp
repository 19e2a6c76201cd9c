// The view window's client image: the pixels the window model moves, erases
// and draws into, size changes, and the paint event that shows the image.
// The client-area widget's event handlers are here too; they pass every
// event on to the window.
#include "framework/qt/qt_view_window.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "framework/docview/app.h"
#include "framework/docview/frame_wnd.h"
#include "framework/window/dc.h"
#include "framework/qt/qt_client_area.h"
#include "framework/qt/qt_image_device.h"
#include "framework/qt/qt_rect.h"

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
void CQtViewWindow::CClientArea::mouseDoubleClickEvent(QMouseEvent* e) { m_pWindow->MouseDoubleClick(e); }
void CQtViewWindow::CClientArea::contextMenuEvent(QContextMenuEvent* e) { m_pWindow->ContextMenu(e); }
void CQtViewWindow::CClientArea::wheelEvent(QWheelEvent* e) { m_pWindow->Wheel(e); }
void CQtViewWindow::CClientArea::focusInEvent(QFocusEvent* e) { m_pWindow->FocusIn(e->reason()); }
void CQtViewWindow::CClientArea::focusOutEvent(QFocusEvent* e) {
    m_pWindow->FocusOut(e->reason());
}
bool CQtViewWindow::CClientArea::focusNextPrevChild(bool) { return false; }

CQtViewWindow::CQtViewWindow(CView* pView, QWidget* pParent) : QWidget(pParent) {
    m_pClient = new CClientArea(this);
    setFocusProxy(m_pClient);
    CreateScrollBars();
    SetStore(NewClientImage(m_pClient->size(), m_pClient->devicePixelRatioF()));
    m_image.fill(GetBackground());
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

    const QRect client = LogicalRect(m_image);
    SetClientSize(client.width(), client.height());
    AttachView(pView, client.width(), client.height());
}

CQtViewWindow::~CQtViewWindow() { DetachView(); }

void CQtViewWindow::DetachView() {
    ReleaseView();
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
    if (!IsCreated())
        return 0;
    CClientDC dc(GetView());
    GetView()->OnPrepareDC(&dc, nullptr);
    return dc.GetEncoding();
}

void CQtViewWindow::InvalidAdded(const CRegion& region) { m_pClient->update(ToQRegion(region)); }

void CQtViewWindow::PixelsChanged(const CRegion& region) { ShowChanged(ToQRegion(region)); }

// What drawing changed must reach the screen; inside a paint event the
// event's own region is drawn at its end.
void CQtViewWindow::ShowChanged(const QRegion& region) {
    if (m_bInPaintEvent)
        m_shownInPaint |= region;
    else
        m_pClient->update(region);
}

QImage CQtViewWindow::NewClientImage(const QSize& size, qreal dpr) {
    QImage image(QSize(qRound(size.width() * dpr), qRound(size.height() * dpr)), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    return image;
}

void CQtViewWindow::ClientResized(const QSize& size, bool bForce) {
    // Another pixel ratio (the window went to another screen) keeps no
    // pixel: a new image, all of it to be painted.
    const qreal dpr = m_pClient->devicePixelRatioF();
    if (dpr != m_image.devicePixelRatio()) {
        SetStore(NewClientImage(LogicalRect(m_image).size(), dpr));
        m_image.fill(GetBackground());
        InvalidateRect(nullptr, TRUE);
    }
    // The view hears of a size only when it changes, or when asked.
    if (size == LogicalRect(m_image).size() && !bForce)
        return;
    SetClientSize(size.width(), size.height());
}

void CQtViewWindow::ResizePixels(int cx, int cy) {
    if (QSize(cx, cy) == LogicalRect(m_image).size())
        return;
    const qreal dpr = m_image.devicePixelRatio();
    const QSize device(qRound(cx * dpr), qRound(cy * dpr));
    // Within the memory the image lives in, and the image not shared with
    // a copy (which must keep the pixels it was copied with): the kept
    // pixels stay where they are.
    if (m_pStore && m_image.isDetached() && m_image.constBits() == m_pStore->constBits() && device.width() > 0 &&
        device.height() > 0 && device.width() <= m_pStore->width() && device.height() <= m_pStore->height()) {
        const QSize old = m_image.size();
        ViewStore(m_pStore, device);
        // What the window gains holds the background, as in a new image.
        const QRgb background = GetBackground().rgb();
        for (int y = 0; y < device.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
            for (int x = y < old.height() ? old.width() : 0; x < device.width(); ++x)
                line[x] = background;
        }
        return;
    }
    QImage image = NewClientImage(QSize(cx, cy), dpr);
    image.fill(GetBackground());
    if (!m_image.isNull()) {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, m_image);
    }
    SetStore(std::move(image));
}

void CQtViewWindow::SetStore(QImage image) {
    auto pStore = std::make_shared<QImage>(std::move(image));
    ViewStore(pStore, pStore->size());
}

// Every image over the store's memory holds the store until it goes.
void CQtViewWindow::ViewStore(const std::shared_ptr<QImage>& pStore, QSize device) {
    m_image = QImage(
        pStore->bits(), device.width(), device.height(), pStore->bytesPerLine(), pStore->format(),
        [](void* p) { delete static_cast<std::shared_ptr<QImage>*>(p); }, new std::shared_ptr<QImage>(pStore));
    m_image.setDevicePixelRatio(pStore->devicePixelRatio());
    m_pStore = pStore;
}

void CQtViewWindow::ClientPaintEvent(const QRegion& region) {
    if (m_pClient->devicePixelRatioF() != m_image.devicePixelRatio())
        ClientResized(m_pClient->size());
    m_bInPaintEvent = true;
    m_shownInPaint = QRegion();
    PaintInvalid();
    m_bInPaintEvent = false;
    QPainter painter(m_pClient);
    painter.setClipRegion(region);
    painter.drawImage(0, 0, m_image);
    QRegion outside = QRegion(m_pClient->rect()) - LogicalRect(m_image);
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
    QImage image = NewClientImage(LogicalRect(m_image).size(), m_image.devicePixelRatio());
    image.fill(GetBackground());
    CQtImageDevice device(&image, LogicalRect(image), ScreenDefaultFont());
    DrawFresh(&device);
    return image;
}

void CQtViewWindow::MovePixels(const CRect& dest, int dx, int dy) {
    QRect to = ToQRect(dest);
    QImage moved = m_image.copy(DeviceRect(m_image, to.translated(-dx, -dy)));
    moved.setDevicePixelRatio(m_image.devicePixelRatio());
    QPainter p(&m_image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(to.topLeft(), moved);
}

void CQtViewWindow::ErasePixels(const CRegion& region) {
    // At a whole pixel ratio the rectangles are filled row by row: a
    // painter begun, clipped and ended for them costs more than the rows of
    // a line a keystroke erases.
    const QColor background = GetBackground();
    const qreal dpr = m_image.devicePixelRatio();
    if (m_image.format() == QImage::Format_RGB32 && background.alpha() == 255 && dpr >= 1 && dpr == qreal(int(dpr))) {
        const QRgb pixel = background.rgb();
        for (const QRect& r : ToQRegion(region)) {
            const QRect device = DeviceRect(m_image, r);
            for (int y = device.top(); y <= device.bottom(); ++y)
                std::fill_n(reinterpret_cast<QRgb*>(m_image.scanLine(y)) + device.left(), device.width(), pixel);
        }
        return;
    }
    QPainter p(&m_image);
    p.setClipRegion(ToQRegion(region));
    p.fillRect(LogicalRect(m_image), background);
}

std::unique_ptr<IDevice> CQtViewWindow::MakeClientDevice() {
    auto device = std::make_unique<CQtImageDevice>(&m_image, LogicalRect(m_image), ScreenDefaultFont());
    device->SetChangeHandler([this](const QRegion& r) { ShowChanged(r); });
    return device;
}

std::unique_ptr<IDevice> CQtViewWindow::MakePaintDevice(const CRegion& region) {
    auto device = std::make_unique<CQtImageDevice>(&m_image, ToQRegion(region), ScreenDefaultFont());
    device->SetChangeHandler([this](const QRegion& r) { ShowChanged(r); });
    return device;
}
