// The document's change hints, the repaint after an edit, size changes and
// the view's first update.
#include "document/hints.h"
#include "view/client_wrap.h"
#include "view/vellora_view.h"
#include "view/view_geometry.h"
#include "view/view_text.h"

void CVelloraView::OnUpdate(CView*, LPARAM lHint, CObject* pHint) {
    // A document loaded while the view is being created sends its hints
    // before OnInitialUpdate: the tab width is needed first.
    if (m_nTabWidth <= 0)
        UpdateTabWidth();
    // The marks of the matches may change anywhere in the window.
    if (m_matchMarks.bOn && lHint != HINT_CARET_ADVANCED)
        InvalidateRect(nullptr, TRUE);
    switch (lHint) {
    case HINT_INSERTED:
    case HINT_DELETED: {
        auto* p = dynamic_cast<CLineBreaksHint*>(pHint);
        RefreshAfterEdit(lHint == HINT_INSERTED ? EditRefresh::Inserted : EditRefresh::Deleted,
                         p ? p->m_wLineBreaks : 0);
        break;
    }
    case HINT_CARET_ADVANCED:
        break;
    case HINT_RESET:
        // The text was replaced as a whole: a selection made in the old
        // text would let the next keystroke delete bytes of the new one.
        // Its highlight goes with the repaint that follows every load.
        if (m_bSelection)
            InvalidateRect(nullptr, TRUE);
        m_bSelection = FALSE;
        m_dwAnchor = 0;
        UpdateVScrollRange();
        break;
    case HINT_REWRAP_ALL:
    case HINT_REWRAP_AT: {
        BOOL bChanged;
        {
            CClientDC dc(this);
            OnPrepareDC(&dc, nullptr);
            CRect rc;
            GetClientRect(&rc);
            SHORT cx = Saturate16(rc.Width());
            if (lHint == HINT_REWRAP_ALL) {
                bChanged = WrapAll(&dc, cx);
            } else {
                auto* p = dynamic_cast<COffsetHint*>(pHint);
                DWORD dwPos = p ? p->m_dwOffset : GetDocument()->m_dwCaret;
                bChanged = WrapParagraph(&dc, cx, dwPos);
            }
        }
        if (bChanged) {
            UpdateVScrollRange();
            InvalidateRect(nullptr, TRUE);
        }
        break;
    }
    default:
        InvalidateRect(nullptr, TRUE);
        break;
    }
    ScrollCaretIntoView();
    PlaceCaret();
}

void CVelloraView::RefreshAfterEdit(EditRefresh nKind, DWORD dwLines) {
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    CViewGeometry g = GetViewGeometry(this, &dc);
    CVelloraDoc* pDoc = GetDocument();
    const std::int64_t nRowLimit = 32767 / g.lh;
    {
        CTextLock text(pDoc);
        if (const BYTE* lpText = text.get()) {
            DWORD dwLineStart = DisplayLineStart(lpText, pDoc->m_dwCaret);
            DWORD dwFrom = pDoc->m_dwCaret;
            if (pDoc->m_nEncoding == ENC_UTF8) {
                // Under UTF-8 the edit may complete a sequence begun up to
                // three bytes in front of it, or add a mark to the cluster
                // there: the line is drawn again from the cluster that
                // holds the third byte back.
                const DWORD dwBack = dwFrom >= dwLineStart + 3 ? dwFrom - 3 : dwLineStart;
                DWORD s = dwLineStart;
                for (DWORD n; s < dwBack && s + (n = pDoc->CharLength(s, lpText)) <= dwBack;)
                    s += n;
                dwFrom = s;
            } else if (dwLineStart < dwFrom) {
                dwFrom -= pDoc->PrevCharLength(dwFrom, lpText);
            }
            if (g.LineInWindow(pDoc->m_dwCaretLine)) {
                int xFrom = LineOut(&dc, 0, 0, 0, lpText, dwLineStart, dwFrom, 0, 0, 0);
                std::int64_t row = std::clamp<std::int64_t>(
                    std::int64_t(pDoc->m_dwCaretLine) - g.dwTopLine, -nRowLimit, nRowLimit);
                int y = int(row * g.lh);
                CRect rcLine(g.x0 + xFrom, y, g.rc.right, std::min(y + g.lh, int(g.rc.bottom)));
                InvalidateRect(&rcLine, TRUE);
            }
        }
    }
    if (dwLines != 0) {
        std::int64_t row = std::clamp<std::int64_t>(
            std::int64_t(pDoc->m_dwCaretLine) - g.dwTopLine + 1, -nRowLimit, nRowLimit);
        CRect band(g.rc.left, int(row * g.lh), g.rc.right, g.rc.bottom);
        int n = int(std::min<std::int64_t>(dwLines, nRowLimit));
        int dy = nKind == EditRefresh::Inserted ? n * g.lh : -n * g.lh;
        ScrollWindow(0, dy, &band, &band);
        UpdateVScrollRange();
    }
}

void CVelloraView::RefreshWholeText(BOOL bLinesChanged) {
    if (bLinesChanged)
        UpdateVScrollRange();
    ScrollCaretIntoView();
    InvalidateRect(nullptr, TRUE);
    PlaceCaret();
}

void CVelloraView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    if (m_nTabWidth <= 0)
        UpdateTabWidth();
    WrapAllToClient(this);
    UpdateVScrollRange();
    ScrollCaretIntoView();
    PlaceCaret();
}

void CVelloraView::OnInitialUpdate() {
    ShowScrollBar(SB_VERT, TRUE);
    SetScrollRange(SB_VERT, 0, 1, TRUE);
    m_nVScrollMax = 0;
    ShowScrollBar(SB_HORZ, TRUE);
    SetScrollRange(SB_HORZ, 0, 1, TRUE);
    m_nHScrollMax = 0;
    UpdateTabWidth();
    UpdateVScrollRange();
    // A step of the undo history begins with the selection the user had.
    GetDocument()->GetUndoHistory().SetSelectionSource([this](DWORD& dwAnchor, bool& bSelection) {
        dwAnchor = m_dwAnchor;
        bSelection = m_bSelection != FALSE;
    });
    GetDocument()->GetUndoHistory().SetWrapSource([this] { return m_bWrap; });
    CView::OnInitialUpdate();
}

BOOL CVelloraView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_HSCROLL | WS_VSCROLL;
    return CView::PreCreateWindow(cs);
}
