// What the print loop and print preview tell a view about the job, and what
// the view tells them (the page count).
#pragma once
#include "framework/base/geometry.h"
#include "framework/base/types.h"

// The largest page number; as the maximum page it means "not known yet".
constexpr UINT PRINT_PAGE_UNKNOWN = 0xFFFF;

class CPrintInfo {
public:
    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The pages the user chose in the print dialog (all by default).
    UINT GetFromPage() const { return m_nFromPage; }
    UINT GetToPage() const { return m_nToPage; }

    BOOL m_bPreview = FALSE;          // print preview rather than printing
    BOOL m_bSetupOnly = FALSE;        // Print Setup: the printer and its options, no job
    BOOL m_bContinuePrinting = TRUE;  // cleared to end the loop early
    UINT m_nCurPage = 1;              // the page being prepared or printed, from 1
    UINT m_nNumPreviewPages = 0;      // pages shown at once in preview (0: the setting)
    CRect m_rectDraw;                 // the printable area of the current page
    UINT m_nFromPage = 1;
    UINT m_nToPage = PRINT_PAGE_UNKNOWN;

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = PRINT_PAGE_UNKNOWN;
};
