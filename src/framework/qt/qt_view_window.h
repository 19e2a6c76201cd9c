// The window of a view on the Qt backend: the window model
// (framework/docview/window_model.h) over a client image, shown in a widget with two
// standard scroll bars, a blinking caret, and the input messages the view
// handles.
//
// The model keeps the invalid region, the caret and the scroll bars; this
// window supplies the image's pixels, shows the image in its widget and
// draws the caret (and the input method's composition) over it, and sets
// the bar widgets from the model's state.
//
// The view decides every scroll position: a scroll-bar action becomes the
// view's scroll code, and the bar shows what the view then sets. Dragging
// the thumb moves nothing until it is released (SB_THUMBTRACK while it
// moves, SB_THUMBPOSITION at the release).
#pragma once
#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QTextCharFormat>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "framework/docview/view.h"
#include "framework/docview/window_model.h"
#include "framework/window/wnd.h"

class QScrollBar;
class QPainter;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QContextMenuEvent;

class CQtViewWindow : public QWidget, public CWindowModel {
    Q_OBJECT
public:
    // Runs the view's PreCreateWindow and, when it agrees, attaches this
    // window to the view. No message is sent to the view yet: the first size
    // change brings OnSize.
    explicit CQtViewWindow(CView* pView, QWidget* pParent = nullptr);
    ~CQtViewWindow() override;

    // The view is going: the window lets it go and shows nothing more of it.
    void DetachView();
    // Sends the view its size (OnSize) now, as the window's creation does.
    void SendSize();
    // The widget that holds the client area (and the keyboard focus).
    QWidget* GetClientWidget() const;
    QScrollBar* GetScrollBarWidget(int nBar) const;

    // The client image, in device pixels with the window's device pixel
    // ratio; the view and every rectangle of the model count logical pixels.
    const QImage& GetImage() const { return m_image; }
    QImage& GetImage() { return m_image; }
    // A fresh full paint of the current state into a new image filled with
    // the window background: OnPrepareDC and OnDraw, nothing clipped.
    QImage PaintFresh();
    QColor GetBackground() const;

    // The caret as the view set it (client pixels), and whether it shows.
    QRect GetCaretRect() const;
    bool IsCaretVisible() const;

    // The document encoding the view prepares its contexts with: typed text
    // is encoded into it.
    int GetViewEncoding() const;

    // Text that reached the view with '?' for a character the encoding
    // lacks (typed, committed or pasted): the status bar says so for a few
    // seconds.
    void NoteUnwritable(const std::u32string& text, int nEncoding);
    // Before text with characters the encoding lacks goes in: the view's
    // say (CView::OnUnwritableText); true when it may go in, in the
    // encoding the view has then.
    bool MayWrite(const std::u32string& text);

protected:
    // The model's pixels and what changed of them.
    void MovePixels(const CRect& dest, int dx, int dy) override;
    void ErasePixels(const CRegion& region) override;
    void ResizePixels(int cx, int cy) override;
    std::unique_ptr<IDevice> MakeClientDevice() override;
    std::unique_ptr<IDevice> MakePaintDevice(const CRegion& region) override;
    void InvalidAdded(const CRegion& region) override;
    void PixelsChanged(const CRegion& region) override;
    void ScrollBarChanged(int nBar) override;
    void CaretChanged(const CRect& rcOld) override;

private:
    class CClientArea;
    friend class CClientArea;

    // qt_view_window.cpp
    // A client image of the logical size at the pixel ratio.
    static QImage NewClientImage(const QSize& size, qreal dpr);
    // Makes image the memory of the client image, and the client image all
    // of it; ViewStore makes the client image the top left of pStore's
    // memory, device pixels in size.
    void SetStore(QImage image);
    void ViewStore(const std::shared_ptr<QImage>& pStore, QSize device);
    void ClientResized(const QSize& size, bool bForce = false);
    void ClientPaintEvent(const QRegion& region);
    void ShowChanged(const QRegion& region);

    // qt_view_scrollbars.cpp
    void CreateScrollBars();
    void OnBarAction(int nBar, int action);
    void OnBarMoved(int nBar, int nPos);

    // qt_view_caret.cpp
    void BlinkCaret();
    void PaintCaret(QPainter& painter);

    // qt_view_input.cpp
    void KeyPress(QKeyEvent* e);
    void KeyRelease(QKeyEvent* e);
    void InputMethod(QInputMethodEvent* e);
    QVariant InputMethodQuery(Qt::InputMethodQuery query) const;
    // The text around the caret as the input method sees it: UTF-16, with
    // the document offset of every unit (and one for its end), and where
    // the caret and the anchor stand in it.
    struct Surrounding {
        QString text;
        std::vector<DWORD> offsets;
        int nCursor = 0;
        int nAnchor = 0;
    };
    Surrounding GetSurrounding() const;
    // A commit that replaces surrounding text: the replaced characters
    // (relative to the cursor) selected, so that the commit goes in their place.
    void SelectReplaced(int nStart, int nLength);
    // bAsked: MayWrite has been asked about the text already.
    void SendText(const QString& text, bool bAsked = false);
    void MousePress(QMouseEvent* e);
    void MouseMove(QMouseEvent* e);
    void MouseRelease(QMouseEvent* e);
    void MouseDoubleClick(QMouseEvent* e);
    void ContextMenu(QContextMenuEvent* e);
    void Wheel(QWheelEvent* e);
    void FocusIn(Qt::FocusReason reason);
    void FocusOut(Qt::FocusReason reason);

    // qt_view_composition.cpp
    struct CompositionLayout;
    void SetComposition(const QInputMethodEvent* e);
    // Ends a composition the user left (a click elsewhere, the context
    // menu): the input method is reset, and the band of the caret's line is
    // shown as the view painted it.
    void CancelComposition();
    bool IsComposing() const { return !m_strComposition.isEmpty(); }
    CompositionLayout LayoutComposition() const;
    QRect CompositionBand() const;
    QRect CompositionCursorRect() const;
    void PaintComposition(QPainter& painter);

    CClientArea* m_pClient = nullptr;
    QScrollBar* m_pBars[2] = {nullptr, nullptr};
    bool m_bSyncing = false;  // the bars are being set from the model

    // The client image: a view of the top left of the memory of m_pStore
    // (with its lines' stride), which the view and every copy of it keep.
    // A window that gets smaller, as the frame does while its bars are laid
    // out at the start, keeps its pixels where they are instead of having
    // them copied into new memory.
    QImage m_image;
    std::shared_ptr<QImage> m_pStore;
    bool m_bInPaintEvent = false;
    QRegion m_shownInPaint;  // changed while a paint event runs

    // The caret blinks while the model shows it.
    bool m_bCaretBlinkOn = true;
    QTimer m_blink;

    bool m_bFocus = false;
    int m_nHWheelRest = 0;  // sideways eighths of a degree not yet turned into steps
    // The last double-click, for a third press soon after at its place.
    QElapsedTimer m_lastDoubleClick;
    QPoint m_lastDoubleClickAt;

    // The input method's text being composed, drawn into the caret's line
    // until it is committed; the document does not change meanwhile.
    struct CompositionFormat {
        int nStart;
        int nLength;
        QTextCharFormat format;
    };
    QString m_strComposition;
    std::vector<CompositionFormat> m_compositionFormats;
    int m_nCompositionCursor = 0;  // in UTF-16 units of the composition
    bool m_bCompositionCursorShown = true;

    QTimer m_notice;  // ends the unwritable-character notice
    std::string m_strNotice;
};
