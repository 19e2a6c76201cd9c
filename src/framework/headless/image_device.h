// A device that draws into a pixel image with the fake fonts: the headless
// screen (client and paint contexts) and the test printer's pages.
#pragma once
#include <cstdint>

#include "framework/window/device.h"
#include "framework/window/font.h"
#include "framework/headless/fake_font.h"
#include "framework/headless/image.h"

struct CDeviceCaps {
    int m_nLogPixelsX = 96;
    int m_nLogPixelsY = 96;
    int m_nHorzRes = 1024;
    int m_nVertRes = 768;
};

class CImageDevice : public IDevice {
public:
    // pImage may be nullptr: the device then measures but draws nothing.
    CImageDevice(CPixelImage* pImage, const CFakeFontMetrics& defaultFont, const CDeviceCaps& caps);

    void SetTarget(CPixelImage* pImage) { m_pImage = pImage; }
    // Drawing reaches only clip (by default the whole image).
    void SetClip(const CPixelClip& clip) { m_clip = clip; }
    // The font that measuring and drawing use now.
    const CFakeFontMetrics& GetFont() const { return m_font; }

    int GetDeviceCaps(int nIndex) const override;
    void SelectFont(const CFont* pFont) override;
    void GetTextMetrics(TEXTMETRIC* ptm) const override;
    int GetCharAdvance(int nEncoding, const BYTE* pch, int nLength) const override;
    void DrawText(int nEncoding, int x, int y, const BYTE* text, const TextUnit* units, int nUnits,
                  int cxRun) override;
    void InvertRect(const RECT& rc) override;
    int GetClipBox(RECT* prc) const override;

    std::uint32_t m_textColor = HEADLESS_TEXT_COLOR;
    std::uint32_t m_bkColor = HEADLESS_TEXT_BACKGROUND;

protected:
    CPixelImage* m_pImage;
    CPixelClip m_clip;
    CFakeFontMetrics m_defaultFont;
    CFakeFontMetrics m_font;
    CDeviceCaps m_caps;
};
