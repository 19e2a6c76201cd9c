/*
 * Points the framework's global hooks at this object's members while it lives and clears them
 * afterwards, along with key states and mouse capture, so two instances must not overlap.
 */
#include "framework/headless/headless_platform.h"

#include "framework/key_state.h"
#include "framework/timer.h"
#include "framework/wnd.h"

CHeadlessPlatform::CHeadlessPlatform() {
    AfxSetFontFactory(&m_fonts);
    AfxSetClipboard(&m_clipboard);
    AfxSetDialogHost(&m_dialogs);
    AfxSetHost(&m_app);
    AfxSetTimerHost(&m_timers);
    AfxResetKeyState();
}

CHeadlessPlatform::~CHeadlessPlatform() {
    AfxSetTimerHost(nullptr);
    AfxSetHost(nullptr);
    AfxSetDialogHost(nullptr);
    AfxSetClipboard(nullptr);
    AfxSetFontFactory(nullptr);
    AfxResetKeyState();
    CWnd::ReleaseCapture();
}
