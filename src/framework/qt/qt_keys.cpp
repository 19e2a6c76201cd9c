/*
 * Translates Qt key codes to virtual-key numbers and copies Qt's modifier flags into the
 * framework's key state. Both functions keep nothing of their own between calls.
 */
#include "framework/qt/qt_keys.h"

#include "framework/window/key_state.h"
#include "framework/window/messages.h"

UINT VirtualKeyFromQt(int nQtKey) {
    if ((nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z) || (nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9))
        return UINT(nQtKey);  // the same ASCII codes
    // Both ranges run without gaps, so the offset carries over: F5 is four past F1 and gives 0x74.
    if (nQtKey >= Qt::Key_F1 && nQtKey <= Qt::Key_F24)
        return 0x70 + UINT(nQtKey - Qt::Key_F1);
    switch (nQtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own, so Shift has to be read from the modifier state.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

// All three are written each time, so a modifier missing from the flags is set up again.
void SetModifierKeyState(Qt::KeyboardModifiers modifiers) {
    AfxSetKeyState(VK_SHIFT, (modifiers & Qt::ShiftModifier) ? TRUE : FALSE);
    AfxSetKeyState(VK_CONTROL, (modifiers & Qt::ControlModifier) ? TRUE : FALSE);
    AfxSetKeyState(VK_MENU, (modifiers & Qt::AltModifier) ? TRUE : FALSE);
}
