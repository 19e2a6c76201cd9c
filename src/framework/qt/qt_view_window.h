// The window of a view on the Qt backend: a client area that keeps its
// pixels in an image, two standard scroll bars, a blinking caret, and the
// input messages the view handles.
//
// The image persists between paints: drawing through a client context
// changes it at once, InvalidateRect adds to the invalid region,
// ScrollWindow moves pixels and region together, and a paint erases the
// invalid region to the window background, runs the view's OnPaint clipped
// to it and empties it. The widget shows the image and draws the caret (and
// the input method's composition) over it.
//
// The view decides every scroll position: a scroll-bar action becomes the
// view's scroll code, and the bar shows what the view then sets. Dragging
// the thumb moves nothing until it is released (SB_THUMBTRACK while it
// moves, SB_THUMBPOSITION at the release).
#pragma once
#include <QImage>
#include <QRegion>
#include <QTextCharFormat>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "framework/view.h"
#include "framework/window_host.h"
#include "framework/wnd.h"

class QScrollBar;
class QPainter;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

class CQtViewWindow : public QWidget, public IWindowHost {
    Q_OBJECT
public:
    // Runs the view's PreCreateWindow and, when it agrees, attaches this
    // window to the view. No message is sent to the view yet: the first size
    // change brings OnSize.
    explicit CQtViewWindow(CView* pView, QWidget* pParent = nullptr);
    ~CQtViewWindow() override;

    CView* GetView() const { return m_pView; }
    // The view is going: the window lets it go and shows nothing more of it.
    void DetachView();
    // Sends the view its size (OnSize) now, as the window's creation does.
    void SendSize();
    bool IsCreated() const { return m_bCreated; }
    // The widget that holds the client area (and the keyboard focus).
    QWidget* GetClientWidget() const;
    QScrollBar* GetScrollBarWidget(int nBar) const;

    // The client image and the invalid region.
    const QImage& GetImage() const { return m_image; }
    QImage& GetImage() { return m_image; }
    const QRegion& GetInvalidRegion() const { return m_invalid; }
    bool IsErasePending() const { return m_bErase; }
    // Makes everything valid without painting.
    void Validate();
    // Runs the view's paint now when something is invalid; TRUE when it did.
    bool PaintInvalid();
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

    // IWindowHost
    void GetClientRect(RECT* prc) override;
    void InvalidateRect(const RECT* prc, BOOL bErase) override;
    void ScrollWindow(int dx, int dy, const RECT* prcScroll, const RECT* prcClip) override;
    int GetScrollPos(int nBar) override;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw) override;
    void GetScrollRange(int nBar, int* pMin, int* pMax) override;
    void SetScrollRange(int nBar, int nMin, int nMax, BOOL bRedraw) override;
    void ShowScrollBar(int nBar, BOOL bShow) override;
    void CreateCaret(int nWidth, int nHeight) override;
    void DestroyCaret() override;
    void SetCaretPos(int x, int y) override;
    void ShowCaret() override;
    void HideCaret() override;
    void SetCapture() override;
    void ReleaseCapture() override;
    std::unique_ptr<IDevice> GetClientDevice() override;
    std::unique_ptr<IDevice> BeginPaint() override;
    void EndPaint() override;

private:
    class CClientArea;
    friend class CClientArea;

    struct ScrollBarState {
        int nMin = 0;
        int nMax = 100;
        int nPos = 0;
        bool bShown = false;
        bool bHiddenByRange = false;
    };

    // qt_view_window.cpp
    QRect ClientRect() const { return m_image.rect(); }
    void AddInvalid(const QRegion& region, bool bErase);
    void ClientResized(const QSize& size, bool bForce = false);
    void ClientPaintEvent(const QRegion& region);
    void ShowChanged(const QRegion& region);

    // qt_view_scrollbars.cpp
    void CreateScrollBars();
    ScrollBarState* Bar(int nBar);
    void SyncBar(int nBar);
    void OnBarAction(int nBar, int action);
    void OnBarMoved(int nBar, int nPos);

    // qt_view_caret.cpp
    void CaretChanged();
    void BlinkCaret();
    void PaintCaret(QPainter& painter);

    // qt_view_input.cpp
    void KeyPress(QKeyEvent* e);
    void KeyRelease(QKeyEvent* e);
    void InputMethod(QInputMethodEvent* e);
    QVariant InputMethodQuery(Qt::InputMethodQuery query) const;
    void SendText(const QString& text);
    void MousePress(QMouseEvent* e);
    void MouseMove(QMouseEvent* e);
    void MouseRelease(QMouseEvent* e);
    void Wheel(QWheelEvent* e);
    void FocusIn(Qt::FocusReason reason);
    void FocusOut(Qt::FocusReason reason);

    // qt_view_composition.cpp
    struct CompositionLayout;
    void SetComposition(const QInputMethodEvent* e);
    bool IsComposing() const { return !m_strComposition.isEmpty(); }
    CompositionLayout LayoutComposition() const;
    QRect CompositionBand() const;
    QRect CompositionCursorRect() const;
    void PaintComposition(QPainter& painter);

    CView* m_pView;
    bool m_bCreated = false;
    CREATESTRUCT m_cs{};
    CClientArea* m_pClient = nullptr;
    QScrollBar* m_pBars[2] = {nullptr, nullptr};
    ScrollBarState m_bars[2];
    bool m_bSyncing = false;  // the bars are being set from the state

    QImage m_image;
    QRegion m_invalid;
    bool m_bErase = false;
    bool m_bInPaintEvent = false;
    QRegion m_shownInPaint;  // changed while a paint event runs

    // The caret: hidden when created, shown when every HideCaret has been
    // matched by a ShowCaret; it blinks while shown.
    bool m_bCaretCreated = false;
    QRect m_caret;
    int m_nCaretHideLevel = 0;
    bool m_bCaretBlinkOn = true;
    QTimer m_blink;

    bool m_bCapture = false;
    bool m_bFocus = false;
    int m_nWheelRemainder[2] = {0, 0};  // eighths of a degree not yet turned into steps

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
