// The framework's view: one window showing one document. It paints through
// OnDraw, is told of document changes through OnUpdate, and prints through
// the printing virtuals that the print loop and print preview call.
#pragma once
#include <string>

#include "framework/base/types.h"
#include "framework/window/wnd.h"

class CDocument;
class CDC;
class CPrintInfo;

// What an input method is told of the text around the caret: bytes of the
// document from dwStart, whole characters, within the caret's paragraph
// (soft breaks among them are the layout's, not text), and where the caret
// and the selection's anchor stand in them.
struct CSurroundingText {
    std::string bytes;
    int nEncoding = 0;
    DWORD dwStart = 0;   // the document offset of bytes[0]
    DWORD dwCaret = 0;   // document offsets, inside [dwStart, dwStart + size]
    DWORD dwAnchor = 0;
};

// Where a composition goes on the caret's display line, in client pixels:
// it stands for what the typed text will replace, [xStart, xEnd) (empty
// without a selection on that line); the line's first TAB at or after xEnd
// (xTab < 0: none) keeps its tab stop, counted from xOrigin in steps of
// nTabWidth.
struct CCompositionSpan {
    int xStart = 0;
    int xEnd = 0;
    int xTab = -1;
    int nTabWidth = 0;
    int xOrigin = 0;
};

class CView : public CWnd {
public:
    CView() = default;
    ~CView() override;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    // Attaches the view to a document (registers it there) or detaches it.
    void SetDocument(CDocument* pDoc);
    CDocument* GetDocument() const { return m_pDocument; }

    // A change hint from the document (UpdateAllViews). The default repaints
    // the whole client area.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // Once the view is attached and before it is first shown: OnUpdate with
    // no sender, hint 0 and no payload.
    virtual void OnInitialUpdate();
    virtual void OnDraw(CDC* pDC) = 0;
    // Prepares every context the view measures or draws with. The default
    // ends printing after page 1 while the page count is not known.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);

    // The input method's questions (asked on every key): the text around
    // the caret, at most about nMaxChars characters each side, and where a
    // composition goes; FALSE when the view has no answer. SelectText
    // selects document bytes [dwFrom, dwTo) (character starts) so that the
    // next typed text replaces them, as an input method's commit that
    // replaces surrounding text asks.
    virtual BOOL GetSurroundingText(CSurroundingText& out, DWORD nMaxChars);
    virtual BOOL GetCompositionSpan(CCompositionSpan& out);
    virtual void SelectText(DWORD dwFrom, DWORD dwTo);
    // Text the user adds (typed, committed by an input method, pasted as
    // plain text) holds characters the view's encoding has no form for,
    // before any of it goes in: the view may say so and offer a way out.
    // TRUE: the text goes in, in the encoding the view then has (which the
    // view may have changed); FALSE: none of it does. The default: TRUE.
    virtual BOOL OnUnwritableText(const std::u32string& text);

    // Printing and print preview. OnPreparePrinting's default is
    // DoPreparePrinting; OnPrint's default draws the page with OnDraw.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // The framework's preparation: the print dialog when printing (FALSE
    // when the user cancels it), the default printer for preview.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);

    // The view's window class: the whole window is repainted after every
    // size change, double-clicks are delivered, the background is the
    // system's window colour.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The paint: the backend has erased the invalid region; OnPrepareDC and
    // OnDraw run on a context clipped to it.
    void OnPaint() override;

protected:
    CDocument* m_pDocument = nullptr;
};
