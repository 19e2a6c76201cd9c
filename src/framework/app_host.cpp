/*
 * Holds the process-wide host and application name behind the message-box helpers; until another
 * host is set, a quiet one shows nothing and answers message boxes with IDOK.
 */
#include "framework/app_host.h"

namespace {
class QuietHost : public IAppHost {
public:
    int MessageBox(const std::string&, const std::string&, UINT) override { return IDOK; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

QuietHost g_quietHost;
IAppHost* g_host = &g_quietHost;
std::string g_appName = "Vellora Windows Application";
}  // namespace

IAppHost* AfxGetHost() { return g_host; }
// Null brings the quiet host back, so g_host is never null. The host is not owned and must outlive
// its use here.
void AfxSetHost(IAppHost* host) { g_host = host ? host : &g_quietHost; }

const std::string& AfxGetAppName() { return g_appName; }
void AfxSetAppName(const std::string& name) { g_appName = name; }

int AfxMessageBox(const std::string& text, UINT type) {
    return AfxGetHost()->MessageBox(text, g_appName, type);
}

int AfxMessageBoxButtons(const std::string& text, UINT type, const std::vector<std::string>& buttons) {
    return AfxGetHost()->MessageBoxButtons(text, g_appName, type, buttons);
}
