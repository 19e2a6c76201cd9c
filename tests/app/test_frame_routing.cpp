// Command routing with small stand-ins for the editor's classes: a command
// goes to the view, then the document, then the frame, then the
// application, and the first that handles it is the only one that sees it;
// update handlers are found the same way, and a disabled command is not run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/afx_ids.h"
#include "framework/docview/app.h"
#include "framework/docview/doc_template.h"
#include "framework/docview/document.h"
#include "framework/docview/frame_wnd.h"
#include "framework/headless/headless_frame.h"
#include "framework/headless/headless_platform.h"
#include "framework/docview/view.h"

namespace {

std::vector<std::string> g_log;

// CMD_FROM_X is handled by X and by every target after it in the routing
// order, so X must be the one that gets it.
constexpr UINT CMD_FROM_VIEW = 40001;
constexpr UINT CMD_FROM_DOC = 40002;
constexpr UINT CMD_FROM_FRAME = 40003;
constexpr UINT CMD_FROM_APP = 40004;
constexpr UINT CMD_NOBODY = 40005;
// Handled by the application; the view's update handler disables it.
constexpr UINT CMD_DISABLED_IN_VIEW = 40006;
// Handled by the view; only the application has an update handler.
constexpr UINT CMD_UPDATED_BY_APP = 40007;

constexpr UINT IDR_TEST = 9;
LPCSTR TestStrings(UINT nID) { return nID == IDR_TEST ? "Routing Test\nuntitled\n\n\n\n\n" : nullptr; }

// Registers a command and an update handler (check mark = rank) for each id
// up to `last`; the rank tells which target's update handler ran.
#define REGISTER_UPTO(last, name, rank)                                            \
    for (UINT nID = CMD_FROM_VIEW; nID <= (last); nID++) {                         \
        OnCommand(nID, [nID] { g_log.push_back(name + std::string(" ") +           \
                                               std::to_string(nID)); });           \
        OnUpdateCommand(nID, [](CCmdUI* p) { p->SetCheck(rank); });                \
    }

class CTestDoc : public CDocument {
public:
    CTestDoc() { REGISTER_UPTO(CMD_FROM_DOC, "doc", 2) }
};

class CTestView : public CView {
public:
    CTestView() {
        REGISTER_UPTO(CMD_FROM_VIEW, "view", 1)
        OnUpdateCommand(CMD_DISABLED_IN_VIEW, [](CCmdUI* p) { p->Enable(FALSE); });
        OnCommand(CMD_UPDATED_BY_APP, [] { g_log.push_back("view updated by app"); });
    }
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { g_log.push_back("view initial update"); }
};

class CTestFrame : public CFrameWnd {
public:
    CTestFrame() { REGISTER_UPTO(CMD_FROM_FRAME, "frame", 3) }
};

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("Routing Test Application") {
        REGISTER_UPTO(CMD_FROM_APP, "app", 4)
        OnUpdateCommand(CMD_DISABLED_IN_VIEW, [](CCmdUI* p) { p->Enable(TRUE); });
        OnCommand(CMD_DISABLED_IN_VIEW, [] { g_log.push_back("app ran a disabled command"); });
        OnUpdateCommand(CMD_UPDATED_BY_APP, [](CCmdUI* p) { p->SetCheck(4); });
        OnCommand(afx::ID_FILE_NEW, [this] { OnFileNew(); });
    }
    BOOL InitInstance() override {
        AddDocTemplate(new CSingleDocTemplate(IDR_TEST, RUNTIME_CLASS(CTestDoc),
                                              RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CTestView)));
        OnFileNew();
        return TRUE;
    }
};

class RoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        AfxSetStringSource(&TestStrings);
        ASSERT_TRUE(m_app.InitApplication(&m_appPlatform));
        ASSERT_TRUE(m_app.InitInstance());
        ASSERT_NE(m_app.m_pMainWnd, nullptr);
        g_log.clear();
    }
    void TearDown() override { AfxSetStringSource(nullptr); }

    CHeadlessPlatform m_platform;
    CHeadlessAppPlatform m_appPlatform;
    CTestApp m_app;
};

}  // namespace

TEST_F(RoutingTest, TheFirstTargetInOrderHandlesACommandAlone) {
    const struct {
        UINT nID;
        std::vector<std::string> log;
        int nCheck;  // which update handler ran: 1 view .. 4 application
    } cases[] = {
        {CMD_FROM_VIEW, {"view 40001"}, 1},
        {CMD_FROM_DOC, {"doc 40002"}, 2},
        {CMD_FROM_FRAME, {"frame 40003"}, 3},
        {CMD_FROM_APP, {"app 40004"}, 4},
        {CMD_NOBODY, {}, 0},
        {CMD_DISABLED_IN_VIEW, {}, 0},
        {CMD_UPDATED_BY_APP, {"view updated by app"}, 4},
    };
    CFrameWnd* pFrame = m_app.m_pMainWnd;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nID);
        g_log.clear();
        EXPECT_EQ(pFrame->RunCommand(c.nID), c.log.empty() ? FALSE : TRUE);
        EXPECT_EQ(g_log, c.log);

        CCmdUI state(c.nID);
        EXPECT_EQ(pFrame->UpdateCmdUI(&state), c.nCheck != 0 || c.nID == CMD_DISABLED_IN_VIEW);
        EXPECT_EQ(state.m_nCheck, c.nCheck);
        EXPECT_EQ(state.m_bEnabled, c.nID == CMD_DISABLED_IN_VIEW ? FALSE : TRUE);
    }
}

TEST_F(RoutingTest, MenuItemsAndToolbarButtonsGetTheirUpdateHandlersState) {
    CHeadlessFrame* pHost = m_appPlatform.GetFrame();
    ASSERT_NE(pHost, nullptr);
    pHost->OpenMenu({CMD_FROM_VIEW, CMD_FROM_FRAME, CMD_NOBODY, CMD_DISABLED_IN_VIEW});
    const struct {
        UINT nID;
        BOOL bEnabled;
        int nCheck;
    } items[] = {
        {CMD_FROM_VIEW, TRUE, 1},
        {CMD_FROM_FRAME, TRUE, 3},
        {CMD_NOBODY, TRUE, 0},  // no update handler: stays enabled
        {CMD_DISABLED_IN_VIEW, FALSE, 0},
    };
    for (const auto& item : items) {
        const CHeadlessMenuItem* pItem = pHost->GetMenuItem(item.nID);
        ASSERT_NE(pItem, nullptr) << item.nID;
        EXPECT_EQ(pItem->m_bEnabled, item.bEnabled) << item.nID;
        EXPECT_EQ(pItem->m_nCheck, item.nCheck) << item.nID;
    }
    EXPECT_EQ(pHost->GetMenuItem(CMD_FROM_DOC), nullptr);  // not in the popup
}

TEST_F(RoutingTest, NewReusesTheDocumentAndViewAndRedoesTheInitialUpdate) {
    CDocument* pDoc = m_app.m_pMainWnd->GetActiveDocument();
    CView* pView = m_app.m_pMainWnd->GetActiveView();
    ASSERT_TRUE(m_app.m_pMainWnd->RunCommand(afx::ID_FILE_NEW));
    EXPECT_EQ(m_app.m_pMainWnd->GetActiveDocument(), pDoc);
    EXPECT_EQ(m_app.m_pMainWnd->GetActiveView(), pView);
    EXPECT_EQ(g_log, std::vector<std::string>{"view initial update"});
    // The template's window title names the frame.
    m_app.OnIdle(0);
    EXPECT_EQ(m_appPlatform.GetFrame()->m_strCaption, "Routing Test - untitled");
}
