// A device that draws into a window's client image: the screen side of the
// client and paint contexts. Coordinates are logical pixels; an image with a
// device pixel ratio above 1 gets the text drawn at its own resolution.
#pragma once
#include <QImage>
#include <QRegion>
#include <functional>
#include <memory>

#include "framework/window/device.h"
#include "framework/qt/qt_font.h"
#include "framework/qt/qt_rect.h"

class CQtImageDevice : public IDevice {
public:
    // Drawing reaches only the clip (within the image); fonts not chosen
    // fall back to defaultFont.
    CQtImageDevice(QImage* pImage, const QRegion& clip, std::shared_ptr<CQtFont> defaultFont);

    int GetDeviceCaps(int nIndex) const override;
    void SelectFont(const CFont* pFont) override;
    void GetTextMetrics(TEXTMETRIC* ptm) const override;
    int GetCharAdvance(int nEncoding, const BYTE* pch, int nLength) const override;
    int GetRunWidth(int nEncoding, const BYTE* text, int nCount) const override;
    void GetByteAdvanceBounds(int nEncoding, int* pBounds) const override;
    void DrawText(int nEncoding, int x, int y, const BYTE* text, const TextUnit* units, int nUnits,
                  int cxRun) override;
    // An exclusive-or of every colour bit, so that inverting twice restores
    // the pixels exactly.
    void InvertRect(const RECT& rc) override;
    int GetClipBox(RECT* prc) const override;

    // The font text is drawn in now.
    const std::shared_ptr<CQtFont>& GetSelectedFont() const { return m_font; }

    // Told of every area whose pixels drawing has changed, so that the
    // window can show them.
    void SetChangeHandler(std::function<void(const QRegion&)> onChange) {
        m_onChange = std::move(onChange);
    }

private:
    QImage* m_pImage;
    QRegion m_clip;
    std::shared_ptr<CQtFont> m_defaultFont;
    std::shared_ptr<CQtFont> m_font;
    std::function<void(const QRegion&)> m_onChange;
};

// The default screen font (made on first use, kept for the program's life).
std::shared_ptr<CQtFont> ScreenDefaultFont();
// An image with a device pixel ratio is drawn in logical pixels: its whole
// area in them, and the device pixels of a logical rectangle.
QRect LogicalRect(const QImage& image);
QRect DeviceRect(const QImage& image, const QRect& r);
// Inverts the colour bits of every device pixel of the region, given in
// logical pixels (clipped to the image).
void InvertImageRegion(QImage& image, const QRegion& region);
// The region type and bounding box, as GetClipBox reports them.
int RegionClipBox(const QRegion& region, RECT* prc);

