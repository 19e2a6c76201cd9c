/*
 * Lets the framework measure and draw on a QPrinter. Measuring uses the selected font or the
 * default one, while drawing goes to the job's own painter or, between BeginPreviewPage and
 * EndPreviewPage, to the preview's. In both modes m_bInPage must be set for drawing to have an
 * effect. A job runs StartDoc, then StartPage and EndPage for each page, then EndDoc or AbortDoc;
 * a call out of this order returns -1.
 */
#include "framework/qt/qt_printer_dc.h"

#include "framework/qt/qt_rect.h"
#include "framework/qt/qt_text_paint.h"

CQtPrinterDevice::CQtPrinterDevice(QPrinter* pPrinter) : m_pPrinter(pPrinter) {}

// Keeps the font until the printer's resolution differs from the one it was made for, then makes
// it again. A printer that reports no resolution is treated as having the screen's.
const std::shared_ptr<CQtFont>& CQtPrinterDevice::DefaultFont() const {
    int nDpi = m_pPrinter->logicalDpiY() > 0 ? m_pPrinter->logicalDpiY() : QT_SCREEN_DPI;
    if (!m_defaultFont || nDpi != m_nDefaultDpi) {
        m_defaultFont = std::make_shared<CQtFont>(LogFontToQFont(DefaultLogFont(nDpi)));
        m_nDefaultDpi = nDpi;
    }
    return m_defaultFont;
}

CQtPrinterDevice::~CQtPrinterDevice() {
    if (m_painter.isActive())
        m_painter.end();
}

int CQtPrinterDevice::GetDeviceCaps(int nIndex) const {
    switch (nIndex) {
    case LOGPIXELSX: return m_pPrinter->logicalDpiX();
    case LOGPIXELSY: return m_pPrinter->logicalDpiY();
    case HORZRES: return m_pPrinter->width();
    case VERTRES: return m_pPrinter->height();
    default: return 0;
    }
}

void CQtPrinterDevice::SelectFont(const CFont* pFont) {
    // A null font, or one whose handle is not a CQtFont, leaves m_font null and so selects the
    // default font. The shared pointer keeps the selected font alive for as long as it is in use
    // here.
    m_font = pFont ? std::dynamic_pointer_cast<CQtFont>(pFont->GetHandle()) : nullptr;
}

void CQtPrinterDevice::GetTextMetrics(TEXTMETRIC* ptm) const { *ptm = Font().GetMetrics(); }

int CQtPrinterDevice::GetCharAdvance(int nEncoding, const BYTE* pch, int nLength) const {
    return Font().Advance(nEncoding, pch, nLength);
}

void CQtPrinterDevice::GetByteAdvanceBounds(int nEncoding, int* pBounds) const {
    Font().ByteAdvanceBounds(nEncoding, pBounds);
}

int CQtPrinterDevice::GetRunWidth(int nEncoding, const BYTE* text, int nCount) const {
    return Font().RunWidth(nEncoding, text, nCount);
}

void CQtPrinterDevice::DrawText(int nEncoding, int x, int y, const BYTE* text,
                                const TextUnit* units, int nUnits, int cxRun) {
    if (!Painter().isActive() || !m_bInPage)
        return;
    PaintTextRunPerCharacter(Painter(), Font(), nEncoding, x, y, text, units, nUnits, cxRun);
}

void CQtPrinterDevice::InvertRect(const RECT& rc) {
    if (!Painter().isActive() || !m_bInPage)
        return;
    Painter().save();
    // The difference from white inverts each colour channel: 200 becomes 55, and a second call
    // brings back 200. Save and restore keep this mode from affecting later drawing.
    Painter().setCompositionMode(QPainter::CompositionMode_Difference);
    Painter().fillRect(ToQRect(rc), Qt::white);
    Painter().restore();
}

int CQtPrinterDevice::GetClipBox(RECT* prc) const {
    *prc = RECT{0, 0, m_pPrinter->width(), m_pPrinter->height()};
    return SIMPLEREGION;
}

int CQtPrinterDevice::StartDoc(const std::string& docName) {
    if (m_painter.isActive())
        return -1;
    m_pPrinter->setDocName(QString::fromStdString(docName));
    m_nPages = 0;
    m_bInPage = false;
    return m_painter.begin(m_pPrinter) ? 1 : -1;
}

int CQtPrinterDevice::StartPage() {
    if (!m_painter.isActive())
        return -1;
    // QPainter::begin already opened the first sheet.
    if (m_nPages > 0 && !m_pPrinter->newPage())
        return -1;
    // Counted only once the sheet is there, so a failed newPage leaves the state as it was.
    ++m_nPages;
    m_bInPage = true;
    return 1;
}

int CQtPrinterDevice::EndPage() {
    if (!m_bInPage)
        return -1;
    m_bInPage = false;
    return 1;
}

int CQtPrinterDevice::EndDoc() {
    if (!m_painter.isActive())
        return -1;
    m_bInPage = false;
    return m_painter.end() ? 1 : -1;
}

int CQtPrinterDevice::AbortDoc() {
    if (!m_painter.isActive())
        return -1;
    m_bInPage = false;
    // Must come before the painter ends, since ending it would complete the job.
    m_pPrinter->abort();
    m_painter.end();
    return 1;
}

void CQtPrinterDevice::BeginPreviewPage(QPainter* pPainter) {
    m_pPreviewPainter = pPainter;
    // A null painter leaves the page closed, so drawing is ignored.
    m_bInPage = pPainter != nullptr;
}

void CQtPrinterDevice::EndPreviewPage() {
    m_pPreviewPainter = nullptr;
    m_bInPage = false;
}

CQtPrinterDC::CQtPrinterDC(QPrinter* pPrinter) : m_device(pPrinter) {
    m_bPrinting = TRUE;
    SetDevices(&m_device);
}

// m_device is destroyed before the base class, so the base's pointer to it is cleared first.
CQtPrinterDC::~CQtPrinterDC() { SetDevices(nullptr); }
