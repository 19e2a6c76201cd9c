// A printer device context over a QPrinter: the system's printers, PDF
// files and the pages of print preview. Coordinates are printer pixels of
// the printable area.
#pragma once
#include <QPainter>
#include <QPrinter>
#include <memory>

#include "framework/window/dc.h"
#include "framework/window/device.h"
#include "framework/qt/qt_font.h"

class CQtPrinterDevice : public IDevice {
public:
    explicit CQtPrinterDevice(QPrinter* pPrinter);
    ~CQtPrinterDevice() override;

    int GetDeviceCaps(int nIndex) const override;
    void SelectFont(const CFont* pFont) override;
    void GetTextMetrics(TEXTMETRIC* ptm) const override;
    int GetCharAdvance(int nEncoding, const BYTE* pch, int nLength) const override;
    int GetRunWidth(int nEncoding, const BYTE* text, int nCount) const override;
    void GetByteAdvanceBounds(int nEncoding, int* pBounds) const override;
    void DrawText(int nEncoding, int x, int y, const BYTE* text, const TextUnit* units, int nUnits,
                  int cxRun) override;
    void InvertRect(const RECT& rc) override;
    int GetClipBox(RECT* prc) const override;

    // The job: StartDoc opens the printer (or the file), each StartPage after
    // the first begins a new sheet, EndDoc finishes the job.
    int StartDoc(const std::string& docName) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    int AbortDoc() override;

    // Print preview: until EndPreviewPage, drawing goes to the painter (set
    // up by the caller with the page's scale), measuring stays on the
    // printer.
    void BeginPreviewPage(QPainter* pPainter);
    void EndPreviewPage();

private:
    QPainter& Painter() { return m_pPreviewPainter ? *m_pPreviewPainter : m_painter; }

    // The printer's default font, made for its resolution (which the print
    // dialog may change after the context was made).
    const std::shared_ptr<CQtFont>& DefaultFont() const;
    CQtFont& Font() const { return m_font ? *m_font : *DefaultFont(); }

    QPrinter* m_pPrinter;
    QPainter m_painter;
    QPainter* m_pPreviewPainter = nullptr;
    bool m_bInPage = false;
    int m_nPages = 0;
    mutable std::shared_ptr<CQtFont> m_defaultFont;
    mutable int m_nDefaultDpi = 0;
    std::shared_ptr<CQtFont> m_font;  // nullptr: the default font
};

class CQtPrinterDC : public CDC {
public:
    explicit CQtPrinterDC(QPrinter* pPrinter);
    ~CQtPrinterDC() override;
    CQtPrinterDevice& GetDevice() { return m_device; }

private:
    CQtPrinterDevice m_device;
};
