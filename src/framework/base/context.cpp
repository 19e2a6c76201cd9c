#include "framework/base/context.h"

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

// Each host the backend lends, with the context's place for it.
template <class F>
void ForEachHost(AFX_PLATFORM_HOSTS& places, const AFX_PLATFORM_HOSTS& hosts, F f) {
    f(places.pFonts, hosts.pFonts);
    f(places.pClipboard, hosts.pClipboard);
    f(places.pSelection, hosts.pSelection);
    f(places.pDialogs, hosts.pDialogs);
    f(places.pApp, hosts.pApp);
    f(places.pTimers, hosts.pTimers);
}
}  // namespace

CFrameworkContext::CFrameworkContext() = default;
CFrameworkContext::~CFrameworkContext() = default;

void CFrameworkContext::InstallHosts(const AFX_PLATFORM_HOSTS& hosts) {
    ForEachHost(m_hosts, hosts, [](auto*& pPlace, auto* pHost) {
        if (pHost)
            pPlace = pHost;
    });
    m_keysDown.fill(false);
}

void CFrameworkContext::RemoveHosts(const AFX_PLATFORM_HOSTS& hosts) {
    ForEachHost(m_hosts, hosts, [](auto*& pPlace, auto* pHost) {
        if (pHost)
            pPlace = nullptr;
    });
    m_keysDown.fill(false);
}

CFrameworkContext& AfxGetContext() { return g_pContext ? *g_pContext : ProcessContext(); }

CFrameworkContext* AfxSetContext(CFrameworkContext* pContext) {
    CFrameworkContext* pPrevious = g_pContext;
    g_pContext = pContext;
    return pPrevious;
}
