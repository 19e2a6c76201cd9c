#include "framework/headless/image_device.h"

#include <algorithm>

CImageDevice::CImageDevice(CPixelImage* pImage, const CFakeFontMetrics& defaultFont,
                           const CDeviceCaps& caps)
    : m_pImage(pImage), m_defaultFont(defaultFont), m_font(defaultFont), m_caps(caps) {
    if (m_pImage)
        m_clip.m_rect = CRect(0, 0, m_pImage->Width(), m_pImage->Height());
}

int CImageDevice::GetDeviceCaps(int nIndex) const {
    switch (nIndex) {
    case LOGPIXELSX: return m_caps.m_nLogPixelsX;
    case LOGPIXELSY: return m_caps.m_nLogPixelsY;
    case HORZRES: return m_caps.m_nHorzRes;
    case VERTRES: return m_caps.m_nVertRes;
    default: return 0;
    }
}

// A null font, or one whose handle is not a CFakeFont, falls back to the default metrics.
void CImageDevice::SelectFont(const CFont* pFont) {
    const auto* fake = pFont ? dynamic_cast<const CFakeFont*>(pFont->GetSafeHandle()) : nullptr;
    m_font = fake ? fake->m_metrics : m_defaultFont;
}

void CImageDevice::GetTextMetrics(TEXTMETRIC* ptm) const { *ptm = m_font.Metrics(); }

int CImageDevice::GetCharAdvance(int nEncoding, const BYTE* pch, int nLength) const {
    return m_font.Advance(nEncoding, pch, nLength);
}

void CImageDevice::DrawText(int, int x, int y, const BYTE* text, const TextUnit* units, int nUnits,
                            int cxRun) {
    if (!m_pImage)
        return;
    int height = m_font.Height();
    CRect box(x, y, x + cxRun, y + height);
    CRect r;
    if (r.IntersectRect(box, m_clip.m_rect))
        for (int py = r.top; py < r.bottom; ++py)
            for (int px = r.left; px < r.right; ++px)
                if (m_pImage->Contains(px, py) && m_clip.Contains(px, py))
                    m_pImage->Set(px, py, m_bkColor);
    // Glyphs go on after the background, which would otherwise erase them.
    for (int i = 0; i < nUnits; ++i)
        DrawFakeGlyph(*m_pImage, m_clip, units[i].x, y, units[i].cx, height, text + units[i].offset,
                      units[i].length, m_textColor);
}

void CImageDevice::InvertRect(const RECT& rc) {
    if (!m_pImage)
        return;
    CRect r;
    if (!r.IntersectRect(rc, m_clip.m_rect))
        return;
    // Flipping the colour bits keeps alpha, so a second call over the same pixels restores them:
    // 0xFF000000 becomes 0xFFFFFFFF, then 0xFF000000 again.
    for (int py = r.top; py < r.bottom; ++py)
        for (int px = r.left; px < r.right; ++px)
            if (m_pImage->Contains(px, py) && m_clip.Contains(px, py))
                m_pImage->Set(px, py, InvertPixel(m_pImage->At(px, py)));
}

int CImageDevice::GetClipBox(RECT* prc) const {
    CRect r = m_clip.m_rect;
    if (m_pImage)
        r.IntersectRect(r, CRect(0, 0, m_pImage->Width(), m_pImage->Height()));
    if (m_clip.m_pMask && !r.IsRectEmpty()) {
        CRect bounds = m_clip.m_pMask->Bounds();
        r.IntersectRect(r, bounds);
    }
    *prc = r;
    if (r.IsRectEmpty())
        return NULLREGION;
    // r already lies inside the mask's bounds, so one unset pixel means the region is not a plain
    // rectangle. Squares at x 0-9 and 20-29 give bounds from 0 to 30, and the gap at x 10 yields
    // COMPLEXREGION.
    if (m_clip.m_pMask)
        for (int py = r.top; py < r.bottom; ++py)
            for (int px = r.left; px < r.right; ++px)
                if (!m_clip.m_pMask->Get(px, py))
                    return COMPLEXREGION;
    return SIMPLEREGION;
}
