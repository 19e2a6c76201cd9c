/*
 * Hands a view to the current application's platform for printing or preview, looking the platform
 * up on each call and doing nothing without an application, a platform or a view.
 */
#include "framework/docview/print_commands.h"

#include "framework/docview/app.h"
#include "framework/docview/frame_host.h"

namespace {
IAppPlatform* Platform() {
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->GetPlatform() : nullptr;
}
}  // namespace

void AfxOnFilePrint(CView* pView) {
    if (IAppPlatform* pPlatform = Platform(); pPlatform && pView)
        pPlatform->PrintView(pView);
}

void AfxOnFilePrintPreview(CView* pView) {
    if (IAppPlatform* pPlatform = Platform(); pPlatform && pView)
        pPlatform->PrintPreview(pView);
}
