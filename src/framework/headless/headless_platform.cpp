/*
 * Installs its own members as the framework's hosts on construction and removes the same set on
 * destruction.
 */
#include "framework/headless/headless_platform.h"

#include "framework/base/context.h"
#include "framework/window/wnd.h"

namespace {
AFX_PLATFORM_HOSTS HostsOf(CHeadlessPlatform& platform) {
    return {.pFonts = &platform.m_fonts,
            .pClipboard = &platform.m_clipboard,
            .pDialogs = &platform.m_dialogs,
            .pApp = &platform.m_app,
            .pTimers = &platform.m_timers};
}
}  // namespace

CHeadlessPlatform::CHeadlessPlatform() { AfxGetContext().InstallHosts(HostsOf(*this)); }

CHeadlessPlatform::~CHeadlessPlatform() {
    AfxGetContext().RemoveHosts(HostsOf(*this));
    // The capture outlasts the hosts, so it is dropped here to keep it from affecting later mouse
    // input.
    CWnd::ReleaseCapture();
}
