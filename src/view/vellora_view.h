// The editor view: lays the document text out in display lines, paints and
// prints it, keeps caret, selection and scroll bars, and takes keyboard,
// mouse and clipboard input. The view keeps no table of lines: every position
// is found by walking the text from the document's caret offset and line.
//
// The member functions are defined in one file per concern:
//   vellora_view.cpp       construction, command table
//   view_layout.cpp        LineOut, SeekLineStart, WrapParagraph, WrapAll,
//                          UpdateTabWidth, OnPrepareDC
//   view_draw.cpp          OnDraw
//   view_print.cpp         OnPreparePrinting .. OnEndPrinting
//   view_caret.cpp         GetLineHeight, PlaceCaret, SetCaretFromPoint,
//                          InvertRange, ClearSelection, focus
//   view_scroll.cpp        scroll ranges, ScrollCaretIntoView, WidestLineKey,
//                          KnowsWidestLine, OnHScroll, OnVScroll, MoveScrollPos,
//                          GetTopLine, ScrollLines, MoveTopLine, OnMouseWheel
//   view_update.cpp        OnUpdate, RefreshAfterEdit, RefreshWholeText, OnSize,
//                          OnInitialUpdate, PreCreateWindow
//   view_keyboard.cpp      OnChar, OnKeyDown, MoveCaret
//   view_mouse.cpp         button press, move and release
//   view_clipboard.cpp     Cut, Copy, Paste, Select All, the primary selection
//   view_settings.cpp      Set Font, Set Tab Stop, Wrap Text
//   view_undo.cpp          Undo, Redo
//   view_crlf_commands.cpp      Insert and Delete CR/LF
//   view_uuencode_commands.cpp  UUENCODE Document and From File, InsertBlockAtCaret
//   view_uudecode_commands.cpp  UUDECODE Document and To File
//   view_find_commands.cpp      Find, Find Next/Previous, Replace, Replace All
// view_text.h (holding the text, line starts) and view_geometry.h (line
// height, top line, x origin, lines in the window) are shared by them;
// client_wrap.h is the re-wrap at the client width that the commands run
// after a whole-text change; run_measure.h the wrap's long step over a run of characters that
// fit, measured from byte masks. The text changes themselves are the document's edit operations;
// the codecs and file names are in ../tools.
#pragma once
#include <cstdint>
#include <string>

#include "document/line_breaker.h"
#include "document/vellora_doc.h"
#include "framework/dc.h"
#include "framework/font.h"
#include "framework/view.h"

// LineOut flags.
constexpr WORD LINE_DRAW = 1;      // draw the text
constexpr WORD LINE_INVERT = 2;    // invert the selected part
constexpr WORD LINE_EOL_CELL = 4;  // one space cell after the line's last byte

class CVelloraView : public CView {
public:
    CVelloraView();
    ~CVelloraView() override;

    CVelloraDoc* GetDocument() const;

    // Fields, in declaration order.
    SHORT m_bWrap;
    LOGFONT m_logFont;
    SHORT m_bHasFont;
    CFont m_font;
    BOOL m_bSelection;
    DWORD m_dwAnchor;
    BOOL m_bHasFocus;
    BOOL m_bCaretShown;
    SHORT m_nCaretX, m_nCaretY;
    SHORT m_nVScrollScale;
    WORD m_cfRichText;
    SHORT m_nTabStop;
    SHORT m_nTabWidth;
    SHORT m_nHScrollMax;
    SHORT m_nVScrollMax;
    // Beyond those: the wheel scrolls by display lines, so the top line may
    // stand up to m_nVScrollScale - 1 lines below the first line of the
    // scroll position (every scroll-bar request sets it back to 0), and a
    // wheel's turn not yet worth a line is kept, in lines x WHEEL_DELTA.
    DWORD m_dwTopLineOffset;
    int m_nWheelRest;
    // The text length from which WrapAll measures every character of the
    // encoding once, for a bound that lets it pass the paragraphs that
    // cannot reach the width without walking them: below it, measuring
    // would cost more than it saves.
    DWORD m_dwMeasureAllFrom = DWORD(4) << 20;

    // The widest display line of the window, which ScrollCaretIntoView and
    // OnDraw set the horizontal range from, with everything its width
    // depends on: kept until one of them changes, so that the several
    // updates of one keystroke measure the window once (view_scroll.cpp).
    struct CWidestLine {
        bool bKnown = false;
        std::uint64_t nRevision = 0;
        HGLOBAL hText = nullptr;
        DWORD dwLength = 0, dwLineCount = 0, dwTop = 0, dwLines = 0;
        int lh = 0;
        SHORT nEncoding = 0, nTabWidth = 0, bHasFont = 0;
        LOGFONT logFont{};
        SHORT nWidest = 0;
    };
    CWidestLine m_widest;
    // The widest line's key for dwLines lines of height lh from dwTop now.
    CWidestLine WidestLineKey(DWORD dwTop, DWORD dwLines, int lh) const;
    // The kept widest line holds for the key.
    bool KnowsWidestLine(const CWidestLine& key) const;

    // Line layout.
    SHORT LineOut(CDC* pDC, SHORT x, SHORT y, SHORT height, const BYTE* lpText, DWORD dwStart,
                  DWORD dwEnd, DWORD dwSelStart, DWORD dwSelEnd, WORD nFlags);
    void SeekLineStart(const BYTE* lpText, DWORD& dwPos, DWORD& dwLine, DWORD dwTarget);
    BOOL WrapParagraph(CDC* pDC, SHORT cxWidth, DWORD& dwPos);
    BOOL WrapAll(CDC* pDC, SHORT cxWidth);
    void UpdateTabWidth();
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    // Drawing and printing.
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // Caret, selection and scrolling.
    SHORT GetLineHeight();
    void PlaceCaret();
    void SetCaretFromPoint(SHORT x, SHORT y);
    void InvertRange(DWORD a, DWORD b);
    void ClearSelection();
    void UpdateVScrollRange();
    void ScrollCaretIntoView();
    void SetHScrollRange(SHORT nWidest);
    void OnHScroll(UINT nSBCode, UINT nPos) override;
    void OnVScroll(UINT nSBCode, UINT nPos) override;
    // The scroll-bar half both handlers share: the bar's new position for a
    // scroll code (lines and pages of the given sizes, kept within nMaxPos)
    // set; returns old minus new (0: it stays).
    int MoveScrollPos(int nBar, UINT nSBCode, UINT nPos, int nLine, int nPage, int nMaxPos);
    // The first display line in the window: the scroll position times the
    // scale, plus the wheel's offset.
    DWORD GetTopLine() const;
    // Scrolls the window by display lines (negative: towards the start),
    // within the range the scroll bar allows.
    void ScrollLines(std::int64_t nLines);
    // Shows dwNewTop at the top of the window, the scroll bar already set:
    // moves the pixels that stay, or repaints, and places the caret.
    void MoveTopLine(DWORD dwOldTop, DWORD dwNewTop, int lh, int cy);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point) override;
    void OnSetFocus() override;
    void OnKillFocus() override;

    // View updates.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // What RefreshAfterEdit refreshes after: dwLines line breaks inserted
    // behind the caret's line (the lines below move down) or deleted there
    // (they move up).
    enum class EditRefresh : WORD { Inserted = 1, Deleted = 2 };
    void RefreshAfterEdit(EditRefresh nKind, DWORD dwLines);
    // The refresh after a change of the whole text or of its layout, which
    // sends no hint that says what moved (a whole-text pass, Replace All, a
    // new font, tab stop or wrap mode): the scroll range again (when the
    // lines may have changed), the caret scrolled into view, the whole
    // window painted again and the caret placed.
    void RefreshWholeText(BOOL bLinesChanged = TRUE);
    void OnSize(UINT nType, int cx, int cy) override;
    void OnInitialUpdate() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Keyboard.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void MoveCaret(UINT nKey, BOOL bShift, BOOL bCtrl);

    // Mouse and clipboard.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    // Pastes the primary selection at the point, as X programs do.
    void OnMButtonDown(UINT nFlags, CPoint point) override;
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnUpdateEditCut(CCmdUI* pCmdUI);
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);

    // view_undo.cpp: Undo and Redo, with the caret and the selection put
    // back as the step found or left them.
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    void OnEditSelectAll();
    void CopyRangeToClipboard(DWORD dwOffset);
    void PasteFromClipboard();
    // Offers the selected bytes as the primary selection, in the form Copy
    // puts on the clipboard; called when a selection has been made.
    void OfferPrimarySelection();
    // Replaces the selected bytes by a NUL-terminated text, as Paste does
    // (nothing changes when the room for it cannot be had).
    void ReplaceSelectionText(LPCSTR lpszText);

    // Font, tab stop and wrap settings.
    void OnOptionsFont();
    void OnOptionsTabStop();
    void OnOptionsWrap();
    void OnUpdateOptionsWrap(CCmdUI* pCmdUI);

    // Text tools.
    void OnInsertCrlf();
    void OnDeleteCrlf();
    void OnUuencodeDocument();
    void OnUuencodeFromFile();
    void InsertBlockAtCaret(HGLOBAL hBlock, DWORD dwLength);
    void OnUudecodeDocument();
    void OnUudecodeToFile();

    // Find and Replace. The search text and the replacement as typed
    // (UTF-8), and the dialogs' two options, kept for Find Next.
    void OnEditFind();
    void OnEditFindNext();
    void OnEditFindPrevious();
    void OnEditReplace();
    // The Find or Replace dialog, and what its button asks for. The Replace
    // dialog comes back after Find Next and Replace.
    void RunFindDialog(bool bReplace);
    // Selects the next (previous) match of m_strFindWhat; "Cannot find" and
    // FALSE when there is none.
    BOOL FindAndSelect(BOOL bForward);
    // Selects [dwStart, dwEnd), both character starts, caret at the end.
    void SelectRange(DWORD dwStart, DWORD dwEnd);
    // Replaces the selection when it is a match, then selects the next one
    // (FALSE, reported, when there is none).
    BOOL ReplaceCurrentMatch();
    void ReplaceAllMatches();
    std::string m_strFindWhat;
    std::string m_strReplaceWith;
    BOOL m_bFindMatchCase = FALSE;
    BOOL m_bFindWrapAround = TRUE;

private:
    // Inverts the selected part of one piece of a line at (x, y): a text run
    // of dwCount bytes lpRun at offsets [dwOffset, dwOffset + dwCount), or,
    // with lpRun nullptr, one cell nTabCell wide standing for the byte at
    // dwOffset (a TAB, or the end-of-line cell at the line's end).
    void InvertRun(CDC* pDC, SHORT x, SHORT y, SHORT height, const BYTE* lpRun, DWORD dwOffset,
                   DWORD dwCount, SHORT nTabCell, DWORD dwSelStart, DWORD dwSelEnd);
};

// Faces that switch the document encoding when chosen with Set Font.
struct FontEncoding {
    const char* lpszFaceName;
    SHORT nEncoding;
};
constexpr int FONT_ENCODING_COUNT = 30;
extern const FontEncoding g_fontEncodingTable[FONT_ENCODING_COUNT];
