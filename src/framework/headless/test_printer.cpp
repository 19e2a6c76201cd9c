/*
 * Presents a recording image device to CDC as a printer. Job and page calls go into m_events and
 * texts into m_pages; while a page is open with rendering on, the base class also draws into that
 * page's image. Between pages the target is null, so no pixels are drawn.
 */
#include "framework/headless/test_printer.h"

namespace {
CDeviceCaps PrinterCaps(int nDpiX, int nDpiY, int nHorzRes, int nVertRes) {
    CDeviceCaps caps;
    caps.m_nLogPixelsX = nDpiX;
    caps.m_nLogPixelsY = nDpiY;
    caps.m_nHorzRes = nHorzRes;
    caps.m_nVertRes = nVertRes;
    return caps;
}
}  // namespace

CTestPrinter::CTestPrinter(int nDpiX, int nDpiY, int nHorzRes, int nVertRes)
    : m_device(CFakeFontMetrics(), PrinterCaps(nDpiX, nDpiY, nHorzRes, nVertRes)) {
    m_bPrinting = TRUE;
    SetDevices(&m_device);
}

// m_device is destroyed before the CDC base, so the base must let go of it here.
CTestPrinter::~CTestPrinter() { SetDevices(nullptr); }

void CTestPrinter::SetDefaultFont(const CFakeFontMetrics& metrics) {
    m_device.SetDefault(metrics);
    SetDevices(&m_device);  // selects the current font again
}

CTestPrinter::CPrinterDevice::CPrinterDevice(const CFakeFontMetrics& font, const CDeviceCaps& caps)
    : CImageDevice(nullptr, font, caps) {
    // The base class takes its clip from the image, and there is none yet.
    m_clip.m_rect = CRect(0, 0, caps.m_nHorzRes, caps.m_nVertRes);
}

void CTestPrinter::CPrinterDevice::DrawText(int nEncoding, int x, int y, const BYTE* text,
                                            const TextUnit* units, int nUnits, int cxRun) {
    if (!m_bInPage)
        BeginPage();
    // The byte count comes from the last unit, so units must be in text order: a last unit at
    // offset 3 with length 2 gives 5 bytes. No units give an empty string.
    int nBytes = nUnits ? units[nUnits - 1].offset + units[nUnits - 1].length : 0;
    m_pages.back().m_texts.push_back(
        CPrintedText{x, y, std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(nBytes))});
    CImageDevice::DrawText(nEncoding, x, y, text, units, nUnits, cxRun);
}

int CTestPrinter::CPrinterDevice::GetClipBox(RECT* prc) const {
    *prc = m_clip.m_rect;
    return SIMPLEREGION;
}

int CTestPrinter::CPrinterDevice::StartDoc(const std::string& docName) {
    m_events.push_back("StartDoc " + docName);
    return m_bFailStartDoc ? -1 : 1;
}

int CTestPrinter::CPrinterDevice::StartPage() {
    m_events.push_back("StartPage");
    BeginPage();
    return 1;
}

void CTestPrinter::CPrinterDevice::BeginPage() {
    m_pages.emplace_back();
    if (m_bRender)
        m_pages.back().m_image =
            CPixelImage(m_caps.m_nHorzRes, m_caps.m_nVertRes, HEADLESS_TEXT_BACKGROUND);
    // The pointer stays good as later pages are appended, because a deque does not move its
    // elements when it grows at the end.
    SetTarget(m_bRender ? &m_pages.back().m_image : nullptr);
    m_bInPage = true;
}

int CTestPrinter::CPrinterDevice::EndPage() {
    m_events.push_back("EndPage");
    m_bInPage = false;
    SetTarget(nullptr);
    return 1;
}

int CTestPrinter::CPrinterDevice::EndDoc() {
    m_events.push_back("EndDoc");
    return 1;
}

// Aborting keeps the pages recorded so far.
int CTestPrinter::CPrinterDevice::AbortDoc() {
    m_events.push_back("AbortDoc");
    return 1;
}
