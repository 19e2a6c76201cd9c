// Construction of the view and its command table.
#include "view/vellora_view.h"

#include <cstring>

#include "framework/docview/print_commands.h"
#include "framework/window/clipboard.h"
#include "view/find_dlg.h"
#include "res/resource.h"

// Binds each command ID to a member function through a lambda that holds this, so the bindings
// belong to this one object. The scroll scale starts at 1, at which a scroll position equals a
// display line. Members missing from the list, such as the zoom and the find options, take their
// defaults from the class.
CVelloraView::CVelloraView()
    : m_bWrap(0),
      m_logFont{},
      m_bHasFont(0),
      m_bSelection(FALSE),
      m_dwAnchor(0),
      m_bHasFocus(FALSE),
      m_bCaretShown(FALSE),
      m_nCaretX(0),
      m_nCaretY(0),
      m_nVScrollScale(1),
      m_cfRichText(static_cast<WORD>(RegisterClipboardFormat("Rich Text Format"))),
      m_nTabStop(8),
      m_nTabWidth(0),  // 0: not computed yet (see UpdateTabWidth's callers)
      m_nHScrollMax(0),
      m_nVScrollMax(0),
      m_dwTopLineOffset(0),
      m_nWheelRest(0) {
    // Options.
    OnCommand(ID_OPTIONS_FONT, [this] { OnOptionsFont(); });
    OnCommand(ID_OPTIONS_TABSTOP, [this] { OnOptionsTabStop(); });
    OnCommand(ID_OPTIONS_WRAP, [this] { OnOptionsWrap(); });
    // The update handlers are bound apart from the commands; they set how the item is shown and do
    // not carry the command out.
    OnUpdateCommand(ID_OPTIONS_WRAP, [this](CCmdUI* p) { OnUpdateOptionsWrap(p); });
    // Edit.
    OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    OnCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); });
    OnUpdateCommand(ID_EDIT_UNDO, [this](CCmdUI* p) { OnUpdateEditUndo(p); });
    OnCommand(ID_EDIT_REDO, [this] { OnEditRedo(); });
    OnUpdateCommand(ID_EDIT_REDO, [this](CCmdUI* p) { OnUpdateEditRedo(p); });
    OnUpdateCommand(ID_EDIT_PASTE, [this](CCmdUI* p) { OnUpdateEditPaste(p); });
    OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    OnUpdateCommand(ID_EDIT_CUT, [this](CCmdUI* p) { OnUpdateEditCut(p); });
    OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    OnUpdateCommand(ID_EDIT_COPY, [this](CCmdUI* p) { OnUpdateEditCopy(p); });
    OnCommand(ID_SELECTALL, [this] { OnEditSelectAll(); });
    OnCommand(ID_EDIT_FIND, [this] { OnEditFind(); });
    OnCommand(ID_EDIT_REPEAT, [this] { OnEditFindNext(); });
    OnCommand(ID_EDIT_FIND_PREV, [this] { OnEditFindPrevious(); });
    OnCommand(ID_EDIT_REPLACE, [this] { OnEditReplace(); });
    OnCommand(ID_EDIT_GOTO, [this] { OnEditGoTo(); });
    OnCommand(ID_FILE_RELOAD, [this] { OnFileReload(); });
    OnUpdateCommand(ID_FILE_RELOAD, [this](CCmdUI* p) { OnUpdateFileReload(p); });
    OnCommand(ID_ENC_CONVERT, [this] { OnEncConvert(); });
    // Zoom steps count from the current level, and 0 returns to the size of the chosen font.
    OnCommand(ID_VIEW_ZOOM_IN, [this] { SetZoom(m_nZoom + 1); });
    OnCommand(ID_VIEW_ZOOM_OUT, [this] { SetZoom(m_nZoom - 1); });
    OnCommand(ID_VIEW_ZOOM_RESET, [this] { SetZoom(0); });
    // Tools.
    OnCommand(ID_TOOLS_INSERT_CRLF, [this] { OnInsertCrlf(); });
    OnCommand(ID_TOOLS_DELETE_CRLF, [this] { OnDeleteCrlf(); });
    OnCommand(ID_UUENCODE_DOC, [this] { OnUuencodeDocument(); });
    OnCommand(ID_UUENCODE_FILE, [this] { OnUuencodeFromFile(); });
    OnCommand(ID_UUDECODE_DOC, [this] { OnUudecodeDocument(); });
    OnCommand(ID_UUDECODE_FILE, [this] { OnUudecodeToFile(); });
    // Printing goes to the framework's own handlers.
    OnCommand(ID_FILE_PRINT, [this] { AfxOnFilePrint(this); });
    // These two take the view as an argument because they are free functions, not members.
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { AfxOnFilePrintPreview(this); });
}

CVelloraView::~CVelloraView() {
    // The undo history belongs to the document, so both sources are cleared before the view goes
    // and none is left that refers to it. Without a document there is nothing to clear.
    if (CVelloraDoc* pDoc = GetDocument()) {
        pDoc->GetUndoHistory().SetSelectionSource(nullptr);
        pDoc->GetUndoHistory().SetWrapSource(nullptr);
    }
    // m_font is deleted only when the flag says that a font was set; the flag starts at 0.
    if (m_bHasFont)
        m_font.DeleteObject();
}

// The cast is unchecked, so the view must be attached only to a CVelloraDoc; a null document comes
// back as null, which the destructor tests for.
CVelloraDoc* CVelloraView::GetDocument() const { return static_cast<CVelloraDoc*>(m_pDocument); }
