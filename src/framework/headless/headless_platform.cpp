#include "framework/headless/headless_platform.h"

#include "framework/key_state.h"
#include "framework/wnd.h"

CHeadlessPlatform::CHeadlessPlatform() {
    AfxSetFontFactory(&m_fonts);
    AfxSetClipboard(&m_clipboard);
    AfxSetDialogHost(&m_dialogs);
    AfxSetHost(&m_app);
    AfxResetKeyState();
}

CHeadlessPlatform::~CHeadlessPlatform() {
    AfxSetHost(nullptr);
    AfxSetDialogHost(nullptr);
    AfxSetClipboard(nullptr);
    AfxSetFontFactory(nullptr);
    AfxResetKeyState();
    CWnd::ReleaseCapture();
}
