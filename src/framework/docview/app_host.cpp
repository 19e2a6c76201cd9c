#include "framework/docview/app_host.h"

#include "framework/base/context.h"
#include "framework/docview/app.h"
#include "framework/docview/frame_wnd.h"

namespace {
class QuietHost : public IAppHost {
public:
    int MessageBox(const std::string&, const std::string&, UINT) override { return IDOK; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

// Holds no state: the host while no backend is installed. Nothing here has a
// destructor that another one could outlive, and the name lives in the
// application object.
QuietHost g_quietHost;
constexpr const char* kDefaultAppName = "Vellora Windows Application";
}  // namespace

IAppHost* AfxGetHost() {
    IAppHost* pHost = AfxGetContext().m_hosts.pApp;
    return pHost ? pHost : &g_quietHost;
}
void AfxSetHost(IAppHost* host) { AfxGetContext().m_hosts.pApp = host; }

std::string AfxGetAppName() {
    CWinApp* pApp = AfxGetApp();
    if (pApp && !pApp->GetAppName().empty())
        return pApp->GetAppName();
    return kDefaultAppName;
}

namespace {
// A box holds up the idle pass: the main window is brought up to date first,
// so that the status bar shows real values behind it (a box at start-up
// comes before the first idle pass).
void UpdateMainWindow() {
    if (CFrameWnd* pFrame = AfxGetMainWnd())
        pFrame->OnIdleUpdateCmdUI();
}
}  // namespace

int AfxMessageBox(const std::string& text, UINT type) {
    UpdateMainWindow();
    return AfxGetHost()->MessageBox(text, AfxGetAppName(), type);
}

std::string AfxMessagePath(const std::string& path, size_t nMaxLen) {
    const std::string dots = "...";
    if (path.size() <= nMaxLen)
        return path;
    if (nMaxLen <= dots.size())
        return dots;
    size_t keep = nMaxLen - dots.size();
    size_t head = keep / 2;
    size_t tail = path.size() - (keep - head);
    // Neither cut falls inside a UTF-8 character: its continuation bytes
    // (10xxxxxx) go with it.
    auto continuation = [&](size_t i) { return (static_cast<unsigned char>(path[i]) & 0xC0) == 0x80; };
    while (head > 0 && continuation(head))
        head--;
    while (tail < path.size() && continuation(tail))
        tail++;
    return path.substr(0, head) + dots + path.substr(tail);
}

int AfxMessageBoxButtons(const std::string& text, UINT type, const std::vector<std::string>& buttons) {
    UpdateMainWindow();
    return AfxGetHost()->MessageBoxButtons(text, AfxGetAppName(), type, buttons);
}
