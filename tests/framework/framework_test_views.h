// Small views for the framework tests: each draws what its test gives it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/docview/print_info.h"
#include "framework/docview/view.h"
#include "framework/window/dc.h"

// A view whose OnDraw runs a test's function (nothing by default).
class CDrawingView : public CView {
public:
    void OnDraw(CDC* pDC) override {
        if (m_draw)
            m_draw(pDC);
    }
    std::function<void(CDC*)> m_draw;
};

// A view that logs the printing virtuals it receives.
class CPrintLogView : public CDrawingView {
public:
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        m_log.push_back("Prepare");
        return CView::OnPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override {
        m_log.push_back("Begin");
        if (m_nPages)
            pInfo->SetMaxPage(m_nPages);
        CView::OnBeginPrinting(pDC, pInfo);
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override {
        CView::OnPrepareDC(pDC, pInfo);
        if (pInfo) {
            m_log.push_back("PrepareDC " + std::to_string(pInfo->m_nCurPage) +
                            (pDC->IsPrinting() ? "" : " (not printing)"));
            if (pInfo->m_nCurPage == m_nStopAt)
                pInfo->m_bContinuePrinting = FALSE;
        }
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        m_log.push_back("Print " + std::to_string(pInfo->m_nCurPage));
        m_lastRectDraw = pInfo->m_rectDraw;
        CView::OnPrint(pDC, pInfo);
    }
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override {
        m_log.push_back("End");
        CView::OnEndPrinting(pDC, pInfo);
    }

    UINT m_nPages = 0;   // page count set in OnBeginPrinting (0: left unknown)
    UINT m_nStopAt = 0;  // page on which OnPrepareDC ends the job
    CRect m_lastRectDraw;
    std::vector<std::string> m_log;
};
