// The view window's input: key presses as virtual keys for OnKeyDown, typed
// and input-method text as bytes of the document encoding for OnChar, the
// left mouse button with capture, the wheel, and the focus.
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWheelEvent>
#include <QtMath>

#include "framework/docview/app.h"
#include "framework/docview/frame_wnd.h"
#include "framework/text/dbcs.h"
#include "framework/window/key_state.h"
#include "framework/qt/qt_client_area.h"
#include "framework/qt/qt_image_device.h"
#include "framework/qt/qt_keys.h"
#include "framework/qt/qt_view_window.h"
#include "framework/text/text_decoder.h"
#include "framework/text/unwritable_text.h"
#include "framework/window/wheel.h"

namespace {

constexpr UINT CHAR_BACKSPACE = 8;
constexpr UINT CHAR_TAB = 9;
constexpr UINT CHAR_RETURN = 13;
constexpr UINT CHAR_ESCAPE = 27;
// A sideways notch (15 degrees, in eighths of a degree) takes three of the
// horizontal bar's line steps.
constexpr int HWHEEL_LINES = 3;
// The characters of the caret's paragraph an input method is told of, each
// side of the caret: it asks on every key.
constexpr DWORD SURROUNDING_MAX_CHARS = 1000;
// How long the status bar tells of a character the encoding lacks.
constexpr int NOTICE_MS = 4000;

// The character code a key types on its own (Enter, Backspace, Tab,
// Escape), 0 for the others.
UINT ControlCharOfKey(int nQtKey) {
    switch (nQtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return CHAR_RETURN;
    case Qt::Key_Backspace: return CHAR_BACKSPACE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return CHAR_TAB;
    case Qt::Key_Escape: return CHAR_ESCAPE;
    default: return 0;
    }
}

UINT MouseFlags(const QMouseEvent* e) {
    UINT flags = 0;
    if (e->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (e->buttons() & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (e->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

CPoint ClientPoint(const QMouseEvent* e) {
    return CPoint(qFloor(e->position().x()), qFloor(e->position().y()));
}

}  // namespace

// Text goes to the view as bytes of the document encoding, a pair's lead
// byte first; line breaks as Enter and tabs as Tab; other control
// characters are dropped.
void CQtViewWindow::SendText(const QString& text, bool bAsked) {
    if (!IsCreated() || text.isEmpty())
        return;
    std::u32string cps = text.toStdU32String();
    if (!bAsked && !MayWrite(cps))
        return;
    int nEncoding = GetViewEncoding();
    std::u32string run;
    auto flush = [&] {
        if (run.empty())
            return;
        std::string bytes = GetTextDecoder(nEncoding).Encode(run);
        NoteUnwritable(run, nEncoding);
        run.clear();
        for (char b : bytes)
            GetView()->OnChar(UINT(BYTE(b)), 1, 0);
    };
    for (size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i];
        if (c == U'\t' || c == U'\r' || c == U'\n') {
            flush();
            GetView()->OnChar(c == U'\t' ? CHAR_TAB : CHAR_RETURN, 1, 0);
            if (c == U'\r' && i + 1 < cps.size() && cps[i + 1] == U'\n')
                ++i;
        } else if (c >= 0x20 && c != 0x7F) {
            run.push_back(c);
        }
    }
    flush();
}

bool CQtViewWindow::MayWrite(const std::u32string& text) {
    if (!IsCreated() || !FirstUnwritable(GetViewEncoding(), text))
        return true;
    return GetView()->OnUnwritableText(text);
}

void CQtViewWindow::NoteUnwritable(const std::u32string& text, int nEncoding) {
    char32_t ch = FirstUnwritable(nEncoding, text);
    CFrameWnd* pFrame = AfxGetMainWnd();
    if (!ch || !pFrame)
        return;
    m_strNotice = UnwritableNotice(nEncoding, ch);
    pFrame->SetMessageText(m_strNotice);
    m_notice.start(NOTICE_MS);
}

void CQtViewWindow::KeyPress(QKeyEvent* e) {
    e->accept();
    if (!IsCreated())
        return;
    SetModifierKeyState(e->modifiers());
    UINT nRepeat = UINT(std::max(1, e->count()));
    UINT vk = VirtualKeyFromQt(e->key());
    // With Alt held a key belongs to the menu (the system's keys), not to
    // the view.
    if ((e->modifiers() & Qt::AltModifier) || e->key() == Qt::Key_Alt) {
        if (vk)
            AfxSetKeyState(int(vk), TRUE);
        return;
    }
    if (vk) {
        AfxSetKeyState(int(vk), TRUE);
        GetView()->OnKeyDown(vk, nRepeat, 0);
    }
    // The character the key types: Ctrl combinations type none.
    if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return;
    if (UINT ch = ControlCharOfKey(e->key())) {
        GetView()->OnChar(ch, nRepeat, 0);
        return;
    }
    QString text = e->text();
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F)
        return;
    for (UINT i = 0; i < nRepeat; ++i)
        SendText(text);
}

void CQtViewWindow::KeyRelease(QKeyEvent* e) {
    e->accept();
    SetModifierKeyState(e->modifiers());
    if (UINT vk = VirtualKeyFromQt(e->key()); vk && !e->isAutoRepeat())
        AfxSetKeyState(int(vk), FALSE);
}

void CQtViewWindow::InputMethod(QInputMethodEvent* e) {
    e->accept();
    const bool bReplaces = e->replacementLength() > 0 || e->replacementStart() != 0;
    // Asked before anything of the commit changes the text, so that a
    // conversion it chooses is a step of its own.
    bool bCommit = !e->commitString().isEmpty();
    if (bCommit && !MayWrite(e->commitString().toStdU32String())) {
        SetComposition(e);
        return;
    }
    if (IsCreated() && bReplaces)
        SelectReplaced(e->replacementStart(), e->replacementLength());
    if (bCommit) {
        SetModifierKeyState(Qt::NoModifier);
        if (IsCreated()) {
            GetView()->OnBeginCommit();
            SendText(e->commitString(), true);
            GetView()->OnEndCommit();
        }
    } else if (IsCreated() && e->replacementLength() > 0) {
        GetView()->OnChar(CHAR_BACKSPACE, 1, 0);  // the replaced text goes
    }
    SetComposition(e);
}

CQtViewWindow::Surrounding CQtViewWindow::GetSurrounding() const {
    Surrounding s;
    CSurroundingText st;
    if (!IsCreated() || !GetView()->GetSurroundingText(st, SURROUNDING_MAX_CHARS)) {
        s.offsets.push_back(0);
        return s;
    }
    CTextDecoder& decoder = GetTextDecoder(st.nEncoding);
    const BYTE* p = reinterpret_cast<const BYTE*>(st.bytes.data());
    const DWORD n = DWORD(st.bytes.size());
    s.nCursor = -1;
    s.nAnchor = -1;
    for (DWORD i = 0; i < n;) {
        const DWORD dwAt = st.dwStart + i;
        if (dwAt >= st.dwCaret && s.nCursor < 0)
            s.nCursor = int(s.text.size());
        if (dwAt >= st.dwAnchor && s.nAnchor < 0)
            s.nAnchor = int(s.text.size());
        if (p[i] == '\r') {  // a soft break: the layout's, not text
            ++i;
            continue;
        }
        const int len = DbcsUnitLength(st.nEncoding, p, i, n);
        for (char32_t c : decoder.DecodeUnit(p + i, len)) {
            const QString piece = QString::fromUcs4(&c, 1);
            for (qsizetype k = 0; k < piece.size(); ++k)
                s.offsets.push_back(dwAt);
            s.text += piece;
        }
        i += DWORD(len);
    }
    s.offsets.push_back(st.dwStart + n);
    if (s.nCursor < 0)
        s.nCursor = int(s.text.size());
    if (s.nAnchor < 0)
        s.nAnchor = int(s.text.size());
    return s;
}

void CQtViewWindow::SelectReplaced(int nStart, int nLength) {
    const Surrounding s = GetSurrounding();
    const int nSize = int(s.text.size());
    const int from = std::clamp(s.nCursor + nStart, 0, nSize);
    const int to = std::clamp(from + std::max(nLength, 0), from, nSize);
    GetView()->SelectText(s.offsets[size_t(from)], s.offsets[size_t(to)]);
}

QVariant CQtViewWindow::InputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: {
        if (IsComposing())
            return CompositionCursorRect();
        QRect caret = GetCaretRect();
        return GetCaret().m_bCreated
                   ? QRect(caret.topLeft(), QSize(std::max(1, caret.width()), std::max(1, caret.height())))
                   : QRect(0, 0, 1, ScreenDefaultFont()->GetMetrics().tmHeight);
    }
    case Qt::ImFont: return ScreenDefaultFont()->GetQFont();
    case Qt::ImCursorPosition: return GetSurrounding().nCursor;
    case Qt::ImAnchorPosition: return GetSurrounding().nAnchor;
    case Qt::ImSurroundingText: return GetSurrounding().text;
    case Qt::ImCurrentSelection: {
        const Surrounding s = GetSurrounding();
        return s.text.mid(std::min(s.nCursor, s.nAnchor), std::abs(s.nCursor - s.nAnchor));
    }
    case Qt::ImTextBeforeCursor: {
        const Surrounding s = GetSurrounding();
        return s.text.left(s.nCursor);
    }
    case Qt::ImTextAfterCursor: {
        const Surrounding s = GetSurrounding();
        return s.text.mid(s.nCursor);
    }
    case Qt::ImHints: return int(Qt::ImhMultiLine);
    default: return QVariant();
    }
}

void CQtViewWindow::MousePress(QMouseEvent* e) {
    e->accept();
    if (IsCreated() && e->button() == Qt::MiddleButton && !CWnd::GetCapture()) {
        SetModifierKeyState(e->modifiers());
        GetView()->OnMButtonDown(MouseFlags(e), ClientPoint(e));
        return;
    }
    if (!IsCreated() || e->button() != Qt::LeftButton)
        return;
    SetModifierKeyState(e->modifiers());
    AfxSetKeyState(VK_LBUTTON, TRUE);
    // A mouse press ends the input method's composition where it stands:
    // the text goes elsewhere now.
    if (IsComposing())
        CancelComposition();
    CWnd* pTarget = CWnd::GetCapture() ? CWnd::GetCapture() : GetView();
    const QStyleHints* hints = QGuiApplication::styleHints();
    if (m_lastDoubleClick.isValid() && m_lastDoubleClick.elapsed() < hints->mouseDoubleClickInterval() &&
        (e->position().toPoint() - m_lastDoubleClickAt).manhattanLength() < hints->startDragDistance()) {
        m_lastDoubleClick.invalidate();
        pTarget->OnLButtonTripleClk(MouseFlags(e), ClientPoint(e));
        return;
    }
    pTarget->OnLButtonDown(MouseFlags(e), ClientPoint(e));
}

void CQtViewWindow::MouseDoubleClick(QMouseEvent* e) {
    e->accept();
    if (!IsCreated() || e->button() != Qt::LeftButton)
        return;
    SetModifierKeyState(e->modifiers());
    AfxSetKeyState(VK_LBUTTON, TRUE);
    m_lastDoubleClick.start();
    m_lastDoubleClickAt = e->position().toPoint();
    CWnd* pTarget = CWnd::GetCapture() ? CWnd::GetCapture() : GetView();
    pTarget->OnLButtonDblClk(MouseFlags(e), ClientPoint(e));
}

void CQtViewWindow::ContextMenu(QContextMenuEvent* e) {
    e->accept();
    if (!IsCreated() || CWnd::GetCapture())
        return;
    if (IsComposing())
        CancelComposition();
    GetView()->OnContextMenu(CPoint(e->pos().x(), e->pos().y()));
}

void CQtViewWindow::MouseMove(QMouseEvent* e) {
    e->accept();
    if (!IsCreated())
        return;
    SetModifierKeyState(e->modifiers());
    CWnd* pTarget = CWnd::GetCapture() ? CWnd::GetCapture() : GetView();
    pTarget->OnMouseMove(MouseFlags(e), ClientPoint(e));
}

void CQtViewWindow::MouseRelease(QMouseEvent* e) {
    e->accept();
    if (!IsCreated() || e->button() != Qt::LeftButton)
        return;
    SetModifierKeyState(e->modifiers());
    AfxSetKeyState(VK_LBUTTON, FALSE);
    CWnd* pTarget = CWnd::GetCapture() ? CWnd::GetCapture() : GetView();
    pTarget->OnLButtonUp(MouseFlags(e), ClientPoint(e));
}

void CQtViewWindow::Wheel(QWheelEvent* e) {
    e->accept();
    if (!IsCreated())
        return;
    SetModifierKeyState(e->modifiers());
    // The desktop's lines per notch, read at each turn: it may change while
    // the program runs.
    AfxSetWheelScrollLines(UINT(std::max(QGuiApplication::styleHints()->wheelScrollLines(), 0)));
    // The vertical turn goes to the view as it comes (fine wheels send parts
    // of a notch); the view scrolls display lines.
    const int dy = e->angleDelta().y();
    if (dy != 0) {
        QPoint pt = e->position().toPoint();
        UINT flags = (e->modifiers() & Qt::ShiftModifier ? MK_SHIFT : 0) |
                     (e->modifiers() & Qt::ControlModifier ? MK_CONTROL : 0);
        GetView()->OnMouseWheel(flags, short(std::clamp(dy, -32768, 32767)), CPoint(pt.x(), pt.y()));
    }
    // Sideways: the horizontal bar's line steps, three a notch.
    m_nHWheelRest += e->angleDelta().x();
    int notches = m_nHWheelRest / WHEEL_DELTA;
    m_nHWheelRest -= notches * WHEEL_DELTA;
    if (notches == 0)
        return;
    UINT code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int n = 0; n < std::abs(notches) * HWHEEL_LINES; ++n)
        GetView()->OnHScroll(code, 0);
    GetView()->OnHScroll(SB_ENDSCROLL, 0);
}

void CQtViewWindow::FocusIn(Qt::FocusReason) {
    if (!IsCreated() || m_bFocus)
        return;
    m_bFocus = true;
    GetView()->OnSetFocus();
}

void CQtViewWindow::FocusOut(Qt::FocusReason reason) {
    // A menu that opens keeps the keyboard's target: the caret stays.
    if (!IsCreated() || !m_bFocus || reason == Qt::PopupFocusReason)
        return;
    m_bFocus = false;
    GetView()->OnKillFocus();
    AfxResetKeyState();
}

