/*
 * Redirects the XDG config and state variables into a scratch folder before the application object
 * exists, then starts, drives and ends the application on the headless platform. Start has to run
 * before Finish, which uses m_app unchecked, while Idle and RecentFiles accept a missing
 * application. Document access goes through the main frame's active document, so it follows
 * whatever the last command left open. The destructor drops the application first and only then
 * restores the environment.
 */
#include "app_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/base/memory.h"
#include "res/resource.h"

CScratchFolder::CScratchFolder() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/vellora-app-XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    EXPECT_NE(made, nullptr);
    m_strPath = made ? made : "/tmp";
}

CScratchFolder::~CScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_strPath, ec);
}

// ASSERT_TRUE needs a void function and leaves only this one: the calling test runs on after a
// failed write.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

std::optional<std::string> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    // An empty file yields an empty string, distinct from the nullopt of one that cannot be
    // opened.
    s << in.rdbuf();
    return s.str();
}

AppFixture::AppFixture() {
    // Copied before setenv replaces it; a variable that was unset stays nullopt, so the destructor
    // unsets it again.
    if (const char* old = std::getenv("XDG_CONFIG_HOME"))
        m_savedConfigHome = old;
    ::setenv("XDG_CONFIG_HOME", ConfigFolder().c_str(), 1);
    if (const char* old = std::getenv("XDG_STATE_HOME"))
        m_savedStateHome = old;
    ::setenv("XDG_STATE_HOME", StateFolder().c_str(), 1);
}

AppFixture::~AppFixture() {
    m_app.reset();
    if (m_savedConfigHome)
        ::setenv("XDG_CONFIG_HOME", m_savedConfigHome->c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    if (m_savedStateHome)
        ::setenv("XDG_STATE_HOME", m_savedStateHome->c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

void AppFixture::Start(const std::string& strFile) {
    m_app = std::make_unique<CVelloraApp>();
    m_app->SetStartupFile(strFile);
    ASSERT_TRUE(m_app->InitApplication(&m_appPlatform));
    ASSERT_TRUE(m_app->InitInstance());
    Idle();
}

void AppFixture::Idle() {
    if (m_app)
        m_app->OnIdle(0);
}

BOOL AppFixture::Command(UINT nID) {
    CFrameWnd* pFrame = Frame();
    EXPECT_NE(pFrame, nullptr);
    if (!pFrame)
        return FALSE;
    BOOL bHandled = pFrame->RunCommand(nID);
    Idle();
    return bHandled;
}

void AppFixture::Finish() {
    m_app->CloseAllDocuments();
    m_app->ExitInstance();
}

CVelloraDoc* AppFixture::Doc() const {
    CFrameWnd* pFrame = Frame();
    return pFrame ? dynamic_cast<CVelloraDoc*>(pFrame->GetActiveDocument()) : nullptr;
}

std::string AppFixture::DocText() const {
    CVelloraDoc* pDoc = Doc();
    if (!pDoc || !pDoc->m_hText)
        return std::string();
    const BYTE* p = GlobalLock(pDoc->m_hText);
    // The explicit length keeps any NUL bytes in the text.
    std::string text(reinterpret_cast<const char*>(p), pDoc->m_dwLength);
    GlobalUnlock(pDoc->m_hText);
    return text;
}

std::string AppFixture::Pane(int nIndex) const {
    return Host() ? Host()->GetPaneText(AFX_IDW_STATUS_BAR, nIndex) : std::string();
}

std::vector<std::string> AppFixture::RecentFiles() const {
    std::vector<std::string> names;
    CRecentFileList* pList = m_app ? m_app->GetRecentFileList() : nullptr;
    for (int i = 0; pList && i < pList->GetCount(); i++)
        names.push_back((*pList)[i]);
    return names;
}
