#include "framework/headless/headless_platform.h"

#include "framework/context.h"
#include "framework/wnd.h"

CHeadlessPlatform::CHeadlessPlatform() {
    AfxGetContext().InstallHosts({.pFonts = &m_fonts,
                                  .pClipboard = &m_clipboard,
                                  .pDialogs = &m_dialogs,
                                  .pApp = &m_app,
                                  .pTimers = &m_timers});
}

CHeadlessPlatform::~CHeadlessPlatform() {
    AfxGetContext().RemoveHosts();
    CWnd::ReleaseCapture();
}
