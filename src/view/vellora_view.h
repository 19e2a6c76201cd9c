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
//   view_keyboard.cpp      OnChar, OnBeginCommit, OnEndCommit, OnKeyDown,
//                          MoveCaret
//   view_mouse.cpp         button press, move and release, double and triple
//                          click, context menu
//   view_clipboard.cpp     Cut, Copy, Paste, Select All, the primary selection
//   view_settings.cpp      Set Font, Set Tab Stop, Wrap Text, TakeScreenFont
//   view_undo.cpp          Undo, Redo, KeepsUndoOrAsks, SelectedBytes
//   view_crlf_commands.cpp      Insert and Delete CR/LF
//   view_uuencode_commands.cpp  UUENCODE Document and From File, InsertBlockAtCaret
//   view_uudecode_commands.cpp  UUDECODE Document and To File
//   view_find_commands.cpp      Find, Find Next/Previous, Replace, Replace All
//   view_match_highlight.cpp    SetMatchHighlight, MarkMatches
//   view_goto_zoom.cpp          Go To, the session's zoom
//   view_reload.cpp             File > Reload, the file changed on disk
//   view_input_method.cpp       GetSurroundingText, SelectText, GetCompositionSpan
//   view_convert_commands.cpp   Convert To, ConvertDocument, OnUnwritableText
// view_text.h (holding the text, line starts) and view_geometry.h (line
// height, top line, x origin, lines in the window) are shared by them;
// client_wrap.h is the re-wrap at the client width that the commands run
// after a whole-text change; run_measure.h the wrap's long step over a run of characters that
// fit, measured from byte masks. The text changes themselves are the document's edit operations;
// the codecs and file names are in ../tools.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/line_breaker.h"
#include "document/vellora_doc.h"
#include "framework/docview/view.h"
#include "framework/window/dc.h"
#include "framework/window/font.h"

// LineOut flags.
constexpr WORD LINE_DRAW = 1;      // draw the text
constexpr WORD LINE_INVERT = 2;    // invert the selected part
constexpr WORD LINE_EOL_CELL = 4;  // one space cell after the line's last byte

class CFindDlg;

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
    // Beyond those: the wheel scrolls by display lines, and so do the caret
    // and the page steps once a scroll unit is taller than the window, so
    // the top line may stand up to m_nVScrollScale - 1 lines below the first
    // line of the scroll position (every other scroll-bar request sets it
    // back to 0), and a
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
    void OnBeginCommit() override;
    void OnEndCommit() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void MoveCaret(UINT nKey, BOOL bShift, BOOL bCtrl);

    // Mouse and clipboard.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    // A double-click selects the word at the point, a third click its
    // display line (its line break with it); the right button opens the
    // context menu of the edit commands.
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnLButtonTripleClk(UINT nFlags, CPoint point) override;
    void OnContextMenu(CPoint point) override;
    // The caret's display line: its first byte, its end (before its line
    // break) and the next line's first byte. FALSE without a text.
    bool DisplayLineAtCaret(DWORD& dwStart, DWORD& dwEnd, DWORD& dwNext);
    // The word under the point, the caret placed from it: FALSE on an
    // empty line.
    bool WordAtCaret(CPoint point, DWORD& dwStart, DWORD& dwEnd);
    // What a drag selects by: characters, or after a double (triple) click
    // whole words (lines) from the unit clicked, [m_dwUnitStart, m_dwUnitEnd).
    enum class SelectUnit { Chars, Words, Lines };
    SelectUnit m_selectUnit = SelectUnit::Chars;
    DWORD m_dwUnitStart = 0;
    DWORD m_dwUnitEnd = 0;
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
    // Before an edit of about qwBytes removed and inserted bytes: TRUE when
    // Undo can keep it, else when the user, asked, wants it made anyway.
    BOOL KeepsUndoOrAsks(std::uint64_t qwBytes, std::uint64_t nChanges = 1);
    // The bytes of the selection (0 without one).
    DWORD SelectedBytes() const;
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

    // Go To and zoom (view_goto_zoom.cpp). GoToLine puts the caret at the
    // start of the display line (0 the first; past the last: the last) and
    // scrolls it into view. The zoom is a number of steps from the chosen
    // font's size; the screen contexts get m_zoomFont while it is not 0.
    void OnEditGoTo();
    void GoToLine(DWORD dwLine);
    void SetZoom(int nZoom);
    int GetZoom() const { return m_nZoom; }
    BOOL ZoomByWheel(short zDelta);
    void OnPrepareZoomFont();
    // The screen font (zoom included) just changed: tab width and caret
    // follow it.
    void TakeScreenFont();
    int m_nZoom = 0;
    int m_nZoomWheelRest = 0;
    CFont m_zoomFont;
    BOOL m_bHasZoomFont = FALSE;

    // view_reload.cpp. File > Reload: asks first when the text has unsaved
    // changes; the caret stays on its line number. CheckFileOnDisk, when
    // the window is activated: a file changed since it was opened or saved
    // reloads when the text is unchanged and otherwise asks (Reload / Keep
    // my text); a file gone away is said, and the text is marked modified
    // so that Save writes it again. Each state of the file is asked about
    // once.
    void OnFileReload();
    void OnUpdateFileReload(CCmdUI* pCmdUI);
    void CheckFileOnDisk();
    void ReloadKeepingLine();
    std::optional<CFileStamp> m_askedStamp;
    bool m_bCheckingDisk = false;

    // The input method's questions (view_input_method.cpp).
    BOOL GetSurroundingText(CSurroundingText& out, DWORD nMaxChars) override;
    BOOL GetCompositionSpan(CCompositionSpan& out) override;
    void SelectText(DWORD dwFrom, DWORD dwTo) override;

    // Convert To (view_convert_commands.cpp). ConvertDocument converts the
    // text to nTarget (a character it lacks written as strReplacement, in
    // UTF-8), which becomes the document's encoding, Save then writing
    // lineEnds: one step of the history; caret and selection stay on their
    // characters. FALSE, nothing changed, when the replacement cannot be
    // written there, memory cannot be had or the user does not want a step
    // Undo could not keep. OnUnwritableText names the characters (the
    // first few, then how many more) and offers to convert the text to
    // UTF-8 first, to write them as "?", or to add nothing.
    void OnEncConvert();
    BOOL ConvertDocument(int nTarget, const std::string& strReplacement, LineEnds lineEnds);
    BOOL OnUnwritableText(const std::u32string& text) override;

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

    // Find and Replace, in modeless dialogs (view_find_commands.cpp). The
    // search text and the replacement as typed (UTF-8), and the dialogs'
    // two options, kept for Find Next.
    void OnEditFind();
    void OnEditFindNext();
    void OnEditFindPrevious();
    void OnEditReplace();
    // Opens the Find or Replace dialog (the other one closes), its search
    // text the selected one when that is on one line; an open one gets the
    // keyboard again.
    void OpenFindDialog(bool bReplace);
    void CloseFindDialog();
    bool IsFindDialogOpen() const;
    CFindDlg* GetFindDialog() const { return m_pFindDlg.get(); }
    // The selected text in UTF-8 when it lies on one line (empty otherwise).
    std::string SelectedSearchText();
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
    // The session's earlier texts, newest first.
    std::vector<std::string> m_findHistory;
    std::vector<std::string> m_replaceHistory;

    // view_match_highlight.cpp: while a find dialog is open every match in
    // the window is marked; SetMatchHighlight repaints when what is marked
    // changes, MarkMatches marks the matches of one display line.
    void SetMatchHighlight(bool bOn);
    void MarkMatches(CDC* pDC, SHORT x, SHORT y, SHORT height, const BYTE* lpText, DWORD dwStart,
                     DWORD dwEnd);
    struct CMatchMarks {
        bool bOn = false;
        std::string strFindWhat;
        bool bMatchCase = false;
        bool bEncoded = false;  // pattern holds strFindWhat in nEncoding
        int nEncoding = 0;
        std::string pattern;
    };
    CMatchMarks m_matchMarks;

private:
    void OnFindDialogButton(int nButton);
    void OnFindDialogClosing();
    // A result of a find button: in the open dialog's status line, or, for
    // one found nothing with no dialog open, in a message box.
    void ReportFindResult(const std::string& text, bool bNotFound);
    // TRUE, with the user told ("한 cannot be written in Big5"), when the
    // text (UTF-8) holds characters the encoding cannot write: a search
    // for the '?' they would become finds the text's own question marks.
    bool ReportsUnwritable(const std::string& utf8);
    std::unique_ptr<CFindDlg> m_pFindDlg;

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
