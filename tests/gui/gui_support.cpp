/*
 * Surrounds each GUI test with an empty dialog script, turns a view's input into lines of text,
 * and compares images pixel by pixel. The script is shared by the whole process, so the fixture
 * clears it before and after a test. The view's handlers append to one log in order of arrival,
 * and TypedBytes parses the "char" entries back, so their spelling matters.
 */
#include "gui_support.h"

#include <cstdio>
#include <cstdlib>

#include "framework/window/key_state.h"
#include "framework/qt/qt_modal.h"
#include "framework/docview/resources.h"
#include "res/resources.h"

QtBackendTest::QtBackendTest() {
    // The backend finds the dialog templates, the menu and the pictures in
    // the program's resources, as the application installs them.
    AfxSetResources(&TheResources());
    QtDialogScript::Clear();
    QtDialogScript::SetRejectUnscripted(true);
}

QtBackendTest::~QtBackendTest() {
    // Counted before Clear, which would hide the leftovers. Derived destructors have already run,
    // so a dialog scripted for closing down has had its chance to come. EXPECT is used because
    // gtest's ASSERT macros cannot return from a destructor.
    EXPECT_EQ(QtDialogScript::Pending(), 0) << "scripted dialogs that never came";
    QtDialogScript::Clear();
}

void CLogView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT) {
    m_bShiftDownAtKey = GetKeyState(VK_SHIFT) < 0;
    m_bCtrlDownAtKey = GetKeyState(VK_CONTROL) < 0;
    m_log.push_back("down " + std::to_string(nChar) + " " + std::to_string(nRepCnt));
}

void CLogView::OnChar(UINT nChar, UINT nRepCnt, UINT) {
    // The repeat count shows only when it is not 1: "char 65", but "char 65 x3".
    m_log.push_back("char " + std::to_string(nChar) + (nRepCnt != 1 ? " x" + std::to_string(nRepCnt) : ""));
}

void CLogView::OnLButtonDown(UINT nFlags, CPoint point) {
    // While the capture is held, OnMouseMove adds " captured" to its entries.
    SetCapture();
    m_log.push_back("lbutton down " + std::to_string(nFlags) + " " + std::to_string(point.x) + " " +
                    std::to_string(point.y));
}

void CLogView::OnMouseMove(UINT nFlags, CPoint point) {
    m_log.push_back("move " + std::to_string(nFlags) + " " + std::to_string(point.x) + " " +
                    std::to_string(point.y) + (GetCapture() == this ? " captured" : ""));
}

void CLogView::OnLButtonUp(UINT nFlags, CPoint point) {
    if (GetCapture() == this)
        ReleaseCapture();
    m_log.push_back("up " + std::to_string(nFlags) + " " + std::to_string(point.x) + " " +
                    std::to_string(point.y));
}

void CLogView::OnHScroll(UINT nSBCode, UINT nPos) {
    m_log.push_back("hscroll " + std::to_string(nSBCode) + " " + std::to_string(nPos));
    // The bar is set after the request is logged; SB_ENDSCROLL is logged but moves nothing.
    if (m_nScrollTo >= 0 && nSBCode != SB_ENDSCROLL)
        SetScrollPos(SB_HORZ, m_nScrollTo);
}

void CLogView::OnVScroll(UINT nSBCode, UINT nPos) {
    m_log.push_back("vscroll " + std::to_string(nSBCode) + " " + std::to_string(nPos));
    if (m_nScrollTo >= 0 && nSBCode != SB_ENDSCROLL)
        SetScrollPos(SB_VERT, m_nScrollTo);
}

BOOL CLogView::OnMouseWheel(UINT nFlags, short zDelta, CPoint point) {
    m_log.push_back("wheel " + std::to_string(zDelta) + " " + std::to_string(nFlags) + " " +
                    std::to_string(point.x) + " " + std::to_string(point.y));
    return TRUE;
}

void CLogView::OnSize(UINT, int cx, int cy) {
    m_log.push_back("size " + std::to_string(cx) + " " + std::to_string(cy));
}

std::string CLogView::TypedBytes() const {
    std::string bytes;
    // stoi stops at the first non-digit, so "char 65 x3" yields one A and the repeat count is
    // dropped.
    for (const std::string& entry : m_log)
        if (entry.rfind("char ", 0) == 0)
            bytes.push_back(char(std::stoi(entry.substr(5))));
    return bytes;
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    // Unsigned, or byte A4 would be sign-extended to FFFFFFA4 and cut off by the buffer, which
    // holds two digits, a space and the NUL.
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    return out;
}

unsigned Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

bool UsesDesktopFonts() {
    return qgetenv("VELLORA_TEST_FONTS") == "desktop";
}

std::string DescribeDifference(const QImage& a, const QImage& b, int tolerance) {
    if (a.size() != b.size())
        return "size " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " vs " +
               std::to_string(b.width()) + "x" + std::to_string(b.height());
    // A difference equal to the tolerance still passes: with 2, levels 16 and 18 are near, 16 and
    // 19 are not.
    auto near = [tolerance](unsigned p, unsigned q) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    };
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!near(Rgb(a, x, y), Rgb(b, x, y))) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "(%d, %d): %06X vs %06X", x, y, Rgb(a, x, y), Rgb(b, x, y));
                return buf;
            }
    return "";
}

std::string DescribeDifference(const QImage& a, const QImage& b) {
    return DescribeDifference(a, b, UsesDesktopFonts() ? DESKTOP_FONTS_TOLERANCE : 0);
}
