#include "framework/context.h"

#include "framework/text_decoder.h"

namespace {
// The one mutable pointer of the framework outside the context: which
// context is in use. nullptr: the process's own.
constinit CFrameworkContext* g_pContext = nullptr;

// Made on first use and never destroyed, so that no destructor that runs at
// exit (of a global object, in any order) finds it gone; it stays reachable
// through this pointer until the process ends.
CFrameworkContext& ProcessContext() {
    static CFrameworkContext* const pContext = new CFrameworkContext;
    return *pContext;
}
}  // namespace

CFrameworkContext::CFrameworkContext() = default;
CFrameworkContext::~CFrameworkContext() = default;

void CFrameworkContext::InstallHosts(const AFX_PLATFORM_HOSTS& hosts) {
    m_pFontFactory = hosts.pFonts;
    m_pClipboard = hosts.pClipboard;
    m_pSelection = hosts.pSelection;
    m_pDialogHost = hosts.pDialogs;
    m_pHost = hosts.pApp;
    m_pTimers = hosts.pTimers;
    m_keysDown.fill(false);
}

void CFrameworkContext::RemoveHosts() { InstallHosts(AFX_PLATFORM_HOSTS{}); }

CFrameworkContext& AfxGetContext() { return g_pContext ? *g_pContext : ProcessContext(); }

CFrameworkContext* AfxSetContext(CFrameworkContext* pContext) {
    CFrameworkContext* pPrevious = g_pContext;
    g_pContext = pContext;
    return pPrevious;
}
