// A printer for tests: a printer device context with a chosen resolution and
// page size that records every text drawn on every page, and can render the
// pages into images as well.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "framework/window/dc.h"
#include "framework/headless/fake_font.h"
#include "framework/headless/image.h"
#include "framework/headless/image_device.h"

struct CPrintedText {
    int m_x;
    int m_y;
    std::string m_bytes;
};

struct CPrintedPage {
    std::vector<CPrintedText> m_texts;
    CPixelImage m_image;  // filled only while rendering is on
};

class CTestPrinter : public CDC {
public:
    // dpi and the printable area in printer pixels (HORZRES x VERTRES). The
    // default is a 300-dpi page of 8 x 10.5 inches.
    explicit CTestPrinter(int nDpiX = 300, int nDpiY = 300, int nHorzRes = 2400,
                          int nVertRes = 3150);
    ~CTestPrinter() override;

    // Pages are also drawn into images (white) from the next page on.
    void EnableRendering(bool on) { m_device.m_bRender = on; }
    // The printer's default font; set it before anything is measured.
    void SetDefaultFont(const CFakeFontMetrics& metrics);
    // StartDoc fails while on.
    void FailStartDoc(bool on) { m_device.m_bFailStartDoc = on; }

    // The pages begun (a text drawn outside any page begins one).
    const std::deque<CPrintedPage>& GetPages() const { return m_device.m_pages; }
    // Every job and page call, in order: "StartDoc <name>", "StartPage",
    // "EndPage", "EndDoc", "AbortDoc".
    const std::vector<std::string>& GetEvents() const { return m_device.m_events; }

private:
    class CPrinterDevice : public CImageDevice {
    public:
        CPrinterDevice(const CFakeFontMetrics& font, const CDeviceCaps& caps);
        void DrawText(int nEncoding, int x, int y, const BYTE* text, const TextUnit* units,
                      int nUnits, int cxRun) override;
        int GetClipBox(RECT* prc) const override;
        int StartDoc(const std::string& docName) override;
        int StartPage() override;
        int EndPage() override;
        int EndDoc() override;
        int AbortDoc() override;
        void SetDefault(const CFakeFontMetrics& metrics) { m_defaultFont = m_font = metrics; }
        // A new page without a StartPage event (text drawn outside a page).
        void BeginPage();

        std::deque<CPrintedPage> m_pages;
        std::vector<std::string> m_events;
        bool m_bRender = false;
        bool m_bFailStartDoc = false;
        bool m_bInPage = false;
    };

    CPrinterDevice m_device;
};
