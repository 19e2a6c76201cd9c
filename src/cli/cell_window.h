// The window the editor view lives in on the command line: a client area of
// a given number of columns and rows measured with the cell device. Nothing
// is shown; scroll bars keep their values so the view reads back what it set.
#pragma once
#include "framework/window_host.h"

class CCellWindow : public IWindowHost {
public:
    CCellWindow(int cxColumns, int cyRows) : m_cxColumns(cxColumns), m_cyRows(cyRows) {}

    void GetClientRect(RECT* prc) override;
    void InvalidateRect(const RECT*, BOOL) override {}
    void ScrollWindow(int, int, const RECT*, const RECT*) override {}

    int GetScrollPos(int nBar) override;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw) override;
    void GetScrollRange(int nBar, int* pMin, int* pMax) override;
    void SetScrollRange(int nBar, int nMin, int nMax, BOOL bRedraw) override;
    void ShowScrollBar(int, BOOL) override {}

    void CreateCaret(int, int) override {}
    void DestroyCaret() override {}
    void SetCaretPos(int, int) override {}
    void ShowCaret() override {}
    void HideCaret() override {}
    void SetCapture() override {}
    void ReleaseCapture() override {}

    std::unique_ptr<IDevice> GetClientDevice() override;
    std::unique_ptr<IDevice> BeginPaint() override;
    void EndPaint() override {}

private:
    struct Bar {
        int nMin = 0, nMax = 0, nPos = 0;
    };
    Bar& BarOf(int nBar);

    int m_cxColumns;
    int m_cyRows;
    Bar m_horz, m_vert;
};
