/*
 * Draws text on a QImage and inverts its pixels inside a clip region, and measures text with the
 * selected font. Coordinates are logical pixels; DeviceRect turns them into image pixels where
 * scan lines are written directly. DrawText and InvertRect report the region they changed through
 * m_onChange. Without an image they do nothing, while measuring still works.
 */
#include "framework/qt/qt_image_device.h"

#include <QCoreApplication>
#include <QPainter>

#include "framework/qt/qt_text_paint.h"

namespace {
// The font of the running Qt application, made on first use and released
// with that application (a QFont must not outlive it), never at exit.
std::shared_ptr<CQtFont>* g_pScreenFont = nullptr;

// Gives up this reference only: whoever still shares the font keeps it alive. Null lets a later
// application make its own.
void ReleaseScreenDefaultFont() {
    delete g_pScreenFont;
    g_pScreenFont = nullptr;
}
}  // namespace

std::shared_ptr<CQtFont> ScreenDefaultFont() {
    if (!g_pScreenFont) {
        g_pScreenFont = new std::shared_ptr<CQtFont>(
            std::make_shared<CQtFont>(LogFontToQFont(DefaultLogFont(QT_SCREEN_DPI))));
        qAddPostRoutine(ReleaseScreenDefaultFont);
    }
    return *g_pScreenFont;
}

// An image of 1500 x 900 pixels at a ratio of 1.5 is 1000 x 600 here.
QRect LogicalRect(const QImage& image) {
    const qreal dpr = image.devicePixelRatio();
    return QRect(0, 0, qRound(image.width() / dpr), qRound(image.height() / dpr));
}

QRect DeviceRect(const QImage& image, const QRect& r) {
    // Both edges rounded: rectangles that touch in logical pixels touch in
    // device pixels too, and none shares a pixel with its neighbour.
    const qreal dpr = image.devicePixelRatio();
    // At a ratio of 1.5, columns 0 and 1 have the edges 0, 1.5 and 3, rounded to 0, 2 and 3: the
    // first gets two device pixels, the second one.
    const int x0 = qRound(r.left() * dpr), y0 = qRound(r.top() * dpr);
    const int x1 = qRound((r.left() + r.width()) * dpr), y1 = qRound((r.top() + r.height()) * dpr);
    // Cut to the image because callers write to scan lines by this rectangle.
    return QRect(x0, y0, x1 - x0, y1 - y0) & image.rect();
}

void InvertImageRegion(QImage& image, const QRegion& region) {
    // The rectangles of a QRegion do not overlap, so no pixel is flipped twice, which would undo
    // it. Flipping the same region again restores it, as the XOR touches just the three colour
    // bytes.
    QRegion inside = region & LogicalRect(image);
    for (const QRect& logical : inside) {
        const QRect r = DeviceRect(image, logical);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x)
                line[x] ^= 0x00FFFFFFu;
        }
    }
}

int RegionClipBox(const QRegion& region, RECT* prc) {
    // right() and bottom() of a QRect are the last pixels inside, while a RECT ends one past them:
    // a box 10 wide at 0 has right() 9 and gives 10.
    QRect box = region.boundingRect();
    if (region.isEmpty()) {
        *prc = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    *prc = RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

CQtImageDevice::CQtImageDevice(QImage* pImage, const QRegion& clip,
                               std::shared_ptr<CQtFont> defaultFont)
    : m_pImage(pImage),
      m_clip(pImage ? clip & LogicalRect(*pImage) : QRegion()),
      m_defaultFont(std::move(defaultFont)),
      m_font(m_defaultFont) {}

int CQtImageDevice::GetDeviceCaps(int nIndex) const {
    // The resolution stays the same at any pixel ratio, since sizes are given in logical pixels.
    switch (nIndex) {
    case LOGPIXELSX:
    case LOGPIXELSY: return QT_SCREEN_DPI;
    case HORZRES: return m_pImage ? LogicalRect(*m_pImage).width() : 0;
    case VERTRES: return m_pImage ? LogicalRect(*m_pImage).height() : 0;
    default: return 0;
    }
}

void CQtImageDevice::SelectFont(const CFont* pFont) {
    std::shared_ptr<CQtFont> font;
    if (pFont)
        font = std::dynamic_pointer_cast<CQtFont>(pFont->GetHandle());
    // A null font, or a handle that is not a CQtFont, selects the default font, so this call also
    // undoes an earlier selection.
    m_font = font ? font : m_defaultFont;
}

void CQtImageDevice::GetTextMetrics(TEXTMETRIC* ptm) const { *ptm = m_font->GetMetrics(); }

int CQtImageDevice::GetCharAdvance(int nEncoding, const BYTE* pch, int nLength) const {
    return m_font->Advance(nEncoding, pch, nLength);
}

void CQtImageDevice::GetByteAdvanceBounds(int nEncoding, int* pBounds) const {
    m_font->ByteAdvanceBounds(nEncoding, pBounds);
}

int CQtImageDevice::GetRunWidth(int nEncoding, const BYTE* text, int nCount) const {
    return m_font->RunWidth(nEncoding, text, nCount);
}

void CQtImageDevice::DrawText(int nEncoding, int x, int y, const BYTE* text, const TextUnit* units,
                              int nUnits, int cxRun) {
    if (!m_pImage || m_clip.isEmpty())
        return;
    // Runs wholly outside the clip are dropped before any drawing is set up.
    QRect box = TextRunBox(*m_font, x, y, cxRun);
    if (!m_clip.intersects(box))
        return;
    // Copying the units' cells leaves the pixels drawing would, without
    // blending each glyph again.
    if (!CopyTextRunCells(*m_pImage, m_clip, *m_font, nEncoding, x, y, text, units, nUnits,
                          cxRun)) {
        QPainter painter(m_pImage);
        painter.setClipRegion(m_clip);
        PaintTextRun(painter, *m_font, nEncoding, x, y, text, units, nUnits, cxRun);
    }
    // Reports the whole visible box of the run, not just its inked pixels.
    if (m_onChange)
        m_onChange(m_clip & box);
}

void CQtImageDevice::InvertRect(const RECT& rc) {
    QRect r = ToQRect(rc);
    if (!m_pImage || r.isEmpty())
        return;
    QRegion region = m_clip & r;
    InvertImageRegion(*m_pImage, region);
    // An empty region changed nothing and is not reported.
    if (m_onChange && !region.isEmpty())
        m_onChange(region);
}

int CQtImageDevice::GetClipBox(RECT* prc) const { return RegionClipBox(m_clip, prc); }
