#include "view/client_wrap.h"

#include "framework/window/dc.h"
#include "view/vellora_view.h"

BOOL WrapAllToClient(CVelloraView* pView) {
    CClientDC dc(pView);
    pView->OnPrepareDC(&dc);
    RECT rc;
    pView->GetClientRect(&rc);
    // Widths are 16-bit; a client area wider than that wraps at the widest.
    int cx = rc.right - rc.left;
    if (cx > 32767)
        cx = 32767;
    return pView->WrapAll(&dc, SHORT(cx));
}
