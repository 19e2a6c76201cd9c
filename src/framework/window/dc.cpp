/*
 * Turns calls on a device context into calls on its two devices: measuring goes to the attribute
 * side, drawing and print jobs to the output side. SetDevices and SelectObject hand the same font
 * to both. TextOut has Layout cut the bytes into units placed from 0, shifts them to x and passes
 * them to the output device in one call. The client and paint contexts own their device and detach
 * from it before it is destroyed.
 */
#include "framework/window/dc.h"

#include <algorithm>

#include "framework/text/dbcs.h"
#include "framework/window/window_host.h"
#include "framework/window/wnd.h"

namespace {
// What a context of a window without a host measures with: a fixed font
// (8 pixels a byte, 16 a double-byte character, 16 high), so that a view
// measuring before its window exists gets sane numbers. It draws nothing.
class CFallbackDevice : public IDevice {
public:
    int GetDeviceCaps(int nIndex) const override {
        switch (nIndex) {
        case LOGPIXELSX:
        case LOGPIXELSY: return 96;
        case HORZRES: return 640;
        case VERTRES: return 480;
        default: return 0;
        }
    }
    void SelectFont(const CFont*) override {}
    void GetTextMetrics(TEXTMETRIC* ptm) const override {
        *ptm = TEXTMETRIC{};
        ptm->tmAscent = 13;
        ptm->tmDescent = 3;
        ptm->tmHeight = 16;
        ptm->tmAveCharWidth = 8;
        ptm->tmMaxCharWidth = 16;
    }
    int GetCharAdvance(int, const BYTE*, int nLength) const override { return 8 * nLength; }
    void DrawText(int, int, int, const BYTE*, const TextUnit*, int, int) override {}
    void InvertRect(const RECT&) override {}
    int GetClipBox(RECT* prc) const override {
        *prc = CRect();
        return NULLREGION;
    }
};

std::unique_ptr<IDevice> ClientDevice(CWnd* pWnd) {
    if (pWnd && pWnd->GetHost())
        return pWnd->GetHost()->GetClientDevice();
    return std::make_unique<CFallbackDevice>();
}
}  // namespace

void CDC::SetDevices(IDevice* pOutput, IDevice* pAttrib) {
    m_pOutput = pOutput;
    m_pAttrib = pAttrib ? pAttrib : pOutput;
    // A newly attached device has not seen earlier SelectObject calls, so it gets the current font
    // now.
    if (m_pOutput)
        m_pOutput->SelectFont(m_pFont);
    // One device serving both sides already has the font from the call above.
    if (m_pAttrib && m_pAttrib != m_pOutput)
        m_pAttrib->SelectFont(m_pFont);
}

CFont* CDC::SelectObject(CFont* pFont) {
    CFont* pOld = m_pFont;
    m_pFont = pFont;
    if (m_pOutput)
        m_pOutput->SelectFont(pFont);
    if (m_pAttrib && m_pAttrib != m_pOutput)
        m_pAttrib->SelectFont(pFont);
    return pOld;
}

int CDC::SetEncoding(int nEncoding) {
    int nOld = m_nEncoding;
    m_nEncoding = nEncoding;
    return nOld;
}

// Needs an attribute device, which TextOut checks for before calling. A single byte of advance 8
// followed by a pair of advance 16 gives cells at 0 and 8 and returns 24.
int CDC::Layout(const BYTE* text, int nCount) const {
    // The vector is shared by all runs of this context, so its cells last only until the next
    // call.
    m_units.clear();
    int x = 0;
    DWORD n = static_cast<DWORD>(nCount);
    for (DWORD i = 0; i < n;) {
        int len = DbcsUnitLength(m_nEncoding, text, i, n);
        int cx = m_pAttrib->GetCharAdvance(m_nEncoding, text + i, len);
        m_units.push_back(TextUnit{static_cast<int>(i), len, x, cx});
        x += cx;
        i += static_cast<DWORD>(len);
    }
    return x;
}

// Must split the run just as CDC::Layout does, or measured widths would no longer match the drawn
// cells.
int IDevice::GetRunWidth(int nEncoding, const BYTE* text, int nCount) const {
    int cx = 0;
    DWORD n = static_cast<DWORD>(nCount);
    for (DWORD i = 0; i < n;) {
        int len = DbcsUnitLength(nEncoding, text, i, n);
        cx += GetCharAdvance(nEncoding, text + i, len);
        i += static_cast<DWORD>(len);
    }
    return cx;
}

void IDevice::GetByteAdvanceBounds(int nEncoding, int* pBounds) const {
    // A pair's advance is shared between its two bytes, rounded up: an advance of 15 gives each a
    // bound of at least 8, and 8 + 8 still covers the pair.
    MeasureByteAdvanceBounds(
        nEncoding, [&](const BYTE* pch, int nLength) { return GetCharAdvance(nEncoding, pch, nLength); },
        pBounds);
}

void CDC::GetByteAdvanceBounds(int* pBounds) const {
    if (m_pAttrib)
        m_pAttrib->GetByteAdvanceBounds(m_nEncoding, pBounds);
    else
        std::fill(pBounds, pBounds + 256, 0);
}

CSize CDC::GetTextExtent(const char* lpszString, int nCount) const {
    // A negative count has to stop here, because the default GetRunWidth casts it to DWORD, where
    // it would become a huge length.
    if (!m_pAttrib || !lpszString || nCount < 0)
        return CSize(0, 0);
    TEXTMETRIC tm{};
    m_pAttrib->GetTextMetrics(&tm);
    const BYTE* text = reinterpret_cast<const BYTE*>(lpszString);
    return CSize(m_pAttrib->GetRunWidth(m_nEncoding, text, nCount), tm.tmHeight);
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* ptm) const {
    if (!ptm)
        return FALSE;
    if (!m_pAttrib) {
        *ptm = TEXTMETRIC{};
        return FALSE;
    }
    m_pAttrib->GetTextMetrics(ptm);
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const char* lpszString, int nCount) {
    if (!m_pOutput || !m_pAttrib || !lpszString || nCount < 0)
        return FALSE;
    // An empty run succeeds without reaching the device.
    if (nCount == 0)
        return TRUE;
    const BYTE* text = reinterpret_cast<const BYTE*>(lpszString);
    int cxRun = Layout(text, nCount);
    // Layout's cells start at 0; for x = 100, cells at 0 and 8 move to 100 and 108.
    for (TextUnit& u : m_units)
        u.x += x;
    m_pOutput->DrawText(m_nEncoding, x, y, text, m_units.data(), static_cast<int>(m_units.size()),
                        cxRun);
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int, int, DWORD dwRop) {
    if (!m_pOutput || pSrcDC || dwRop != DSTINVERT)
        return FALSE;
    // An empty or negative size inverts nothing but still counts as success.
    if (nWidth > 0 && nHeight > 0)
        m_pOutput->InvertRect(CRect(x, y, x + nWidth, y + nHeight));
    return TRUE;
}

int CDC::GetDeviceCaps(int nIndex) const { return m_pAttrib ? m_pAttrib->GetDeviceCaps(nIndex) : 0; }

int CDC::GetClipBox(LPRECT lpRect) const {
    // 0 is none of the region types, so a null pointer can be told from NULLREGION, which is 1.
    if (!lpRect)
        return 0;
    if (!m_pOutput) {
        *lpRect = CRect();
        return NULLREGION;
    }
    return m_pOutput->GetClipBox(lpRect);
}

// Without an output device the print calls give -1, the same failure value as IDevice's defaults.
int CDC::StartDoc(const std::string& docName) { return m_pOutput ? m_pOutput->StartDoc(docName) : -1; }
int CDC::StartPage() { return m_pOutput ? m_pOutput->StartPage() : -1; }
int CDC::EndPage() { return m_pOutput ? m_pOutput->EndPage() : -1; }
int CDC::EndDoc() { return m_pOutput ? m_pOutput->EndDoc() : -1; }
int CDC::AbortDoc() { return m_pOutput ? m_pOutput->AbortDoc() : -1; }

CClientDC::CClientDC(CWnd* pWnd) : m_device(ClientDevice(pWnd)) { SetDevices(m_device.get()); }

// m_device is destroyed before the CDC base, so the base's pointers are cleared while the device
// still exists.
CClientDC::~CClientDC() { SetDevices(nullptr); }

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd), m_bPainting(pWnd && pWnd->GetHost()) {
    // Without a host no paint is begun, and the null window selects the fallback device.
    m_device = m_bPainting ? m_pWnd->GetHost()->BeginPaint() : ClientDevice(nullptr);
    SetDevices(m_device.get());
}

CPaintDC::~CPaintDC() {
    SetDevices(nullptr);
    // Released by hand because the member would otherwise outlive this body, and the paint device
    // must be gone before EndPaint.
    m_device.reset();
    // The host is fetched again, so a window that has lost it since the constructor skips
    // EndPaint.
    if (m_bPainting && m_pWnd->GetHost())
        m_pWnd->GetHost()->EndPaint();
}
