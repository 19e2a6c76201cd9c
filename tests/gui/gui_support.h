// Helpers of the GUI tests: the Qt backend installed for one test, small
// views that log or draw what a test gives them, and byte strings.
#pragma once
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "framework/docview/print_info.h"
#include "framework/window/dc.h"
#include "framework/qt/qt_platform.h"
#include "framework/docview/view.h"

// The backend for one test; dialogs nobody scripted are cancelled at once.
class QtBackendTest : public ::testing::Test {
protected:
    QtBackendTest();
    ~QtBackendTest() override;

    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    CQtPlatform m_platform{m_argc, m_argv};
};

// A view whose contexts are told an encoding, and whose OnDraw runs the
// test's function.
class CTestView : public CView {
public:
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override {
        CView::OnPrepareDC(pDC, pInfo);
        pDC->SetEncoding(m_nEncoding);
    }
    void OnDraw(CDC* pDC) override {
        if (m_draw)
            m_draw(pDC);
    }
    int m_nEncoding = 0;
    std::function<void(CDC*)> m_draw;
};

// A view that logs its input messages: "down VK rep", "char CODE", "lbutton
// down FLAGS X Y", "move ...", "up ...", "vscroll CODE POS", "hscroll ...",
// "wheel DELTA FLAGS X Y", "setfocus", "killfocus", "size CX CY".
class CLogView : public CTestView {
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        cs.style |= WS_HSCROLL | WS_VSCROLL;
        return CView::PreCreateWindow(cs);
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnHScroll(UINT nSBCode, UINT nPos) override;
    void OnVScroll(UINT nSBCode, UINT nPos) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point) override;
    void OnSetFocus() override { m_log.push_back("setfocus"); }
    void OnKillFocus() override { m_log.push_back("killfocus"); }
    void OnSize(UINT, int cx, int cy) override;

    // The bytes of the "char" entries, in order.
    std::string TypedBytes() const;
    std::vector<std::string> m_log;
    bool m_bShiftDownAtKey = false;
    bool m_bCtrlDownAtKey = false;
    // What the scroll handlers do: set the bar to this position (-1: nothing).
    int m_nScrollTo = -1;
};

// The bytes of a literal, embedded NULs included (the terminating one not).
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

std::string Hex(const std::string& bytes);
// Pixel x, y of the image as 0xRRGGBB.
unsigned Rgb(const QImage& image, int x, int y);
// Where two images first differ by more than `tolerance` levels in a
// colour channel of one pixel, empty when they do not.
std::string DescribeDifference(const QImage& a, const QImage& b, int tolerance);
// The same with the run's tolerance: none under the tests' own fonts; under
// the desktop's fonts (VELLORA_TEST_FONTS=desktop) the grey levels that
// hinting a fallback face at another position can move, far below what a
// missing, shifted or clipped glyph changes.
std::string DescribeDifference(const QImage& a, const QImage& b);
constexpr int DESKTOP_FONTS_TOLERANCE = 2;
// Whether this run keeps the machine's own font configuration.
bool UsesDesktopFonts();
