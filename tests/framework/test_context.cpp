// The framework's context: every test gets a fresh one (tests/support/
// fresh_context.h), a context installed over another leaves that one as it
// was, and a backend lends its hosts to the context in use and takes back
// only those.
#include <gtest/gtest.h>

#include <string>

#include "framework/base/afx_ids.h"
#include "framework/base/context.h"
#include "framework/docview/app.h"
#include "framework/docview/app_host.h"
#include "framework/window/clipboard.h"
#include "framework/headless/headless_platform.h"
#include "framework/headless/memory_clipboard.h"
#include "framework/base/memory.h"
#include "framework/text/text_decoder.h"
#include "framework/window/key_state.h"
#include "framework/window/wheel.h"
#include "framework/window/wnd.h"

namespace {

constexpr UINT kFirstRegisteredFormat = 0xC000;

LPCSTR LeftBehindStrings(UINT) { return "left behind"; }

class LeftBehindHost : public IAppHost {
public:
    int MessageBox(const std::string&, const std::string&, UINT) override { return IDNO; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

// Live for the whole program, so that a context that kept pointers to them
// would still find them.
LeftBehindHost g_leftBehindHost;
CWnd g_leftBehindCapture;
bool g_bLeftBehind = false;

// Leaves every kind of state behind, after showing that each took effect.
// FreshContext.NothingOfTheTestBeforeIsSeen, run next in the same program
// (the ctest FreshContext.NothingCarriesOverToTheNextTest runs the two in
// their order), must see none of it.
TEST(FreshContext, ATestLeavesHooksKeysCaptureAndCachesBehind) {
    MemTest::FailNth(1);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 8), nullptr);
    MemTest::FailNth(2);  // armed for the next allocation but one
    AfxSetKeyState(VK_SHIFT, TRUE);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    AfxSetWheelScrollLines(7);
    EXPECT_EQ(RegisterClipboardFormat("Left Behind"), kFirstRegisteredFormat);
    AfxSetStringSource(LeftBehindStrings);
    EXPECT_EQ(AfxLoadString(afx::AFX_IDS_IDLEMESSAGE), "left behind");
    AfxSetHost(&g_leftBehindHost);
    EXPECT_EQ(AfxMessageBox("?", MB_YESNO), IDNO);
    g_leftBehindCapture.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &g_leftBehindCapture);
    GetTextDecoder(ENC_BIG5);
    EXPECT_NE(AfxGetContext().m_pTextDecoders, nullptr);
    g_bLeftBehind = true;
}

TEST(FreshContext, NothingOfTheTestBeforeIsSeen) {
    if (!g_bLeftBehind)
        GTEST_SKIP() << "meaningful only after FreshContext.ATestLeavesHooksKeysCaptureAndCachesBehind";
    EXPECT_EQ(MemTest::Attempts(), 0);
    HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 8);
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    GlobalFree(a);
    GlobalFree(b);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(AfxGetWheelScrollLines(), 3u);
    std::string name;
    EXPECT_FALSE(AfxGetClipboardFormatName(kFirstRegisteredFormat, name)) << name;
    EXPECT_EQ(AfxLoadString(afx::AFX_IDS_IDLEMESSAGE), "Ready");
    EXPECT_NE(AfxGetHost(), &g_leftBehindHost);
    EXPECT_EQ(AfxMessageBox("?", MB_YESNO), IDOK);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(AfxGetContext().m_pTextDecoders, nullptr);
}

TEST(Context, AContextInstalledOverAnotherLeavesItAsItWas) {
    CFrameworkContext& outer = AfxGetContext();
    AfxSetWheelScrollLines(5);
    {
        CFrameworkContext inner;
        CFrameworkContext* pPrevious = AfxSetContext(&inner);
        EXPECT_EQ(&AfxGetContext(), &inner);
        EXPECT_EQ(AfxGetWheelScrollLines(), 3u);
        AfxSetWheelScrollLines(9);
        MemTest::FailAll(true);
        EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 1), nullptr);
        AfxSetContext(pPrevious);
    }
    EXPECT_EQ(&AfxGetContext(), &outer);
    EXPECT_EQ(AfxGetWheelScrollLines(), 5u);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 1);
    EXPECT_NE(h, nullptr);
    GlobalFree(h);
}

TEST(Context, ABackendLendsItsHostsAndTakesBackOnlyThose) {
    CMemoryClipboard selection;
    AfxSetPrimarySelection(&selection);  // the test's, not the backend's
    AfxSetKeyState(VK_CONTROL, TRUE);
    {
        CHeadlessPlatform platform;
        EXPECT_EQ(AfxGetClipboard(), &platform.m_clipboard);
        EXPECT_EQ(AfxGetHost(), &platform.m_app);
        EXPECT_EQ(AfxGetPrimarySelection(), &selection);
        EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
        AfxSetKeyState(VK_CONTROL, TRUE);
    }
    EXPECT_NE(AfxGetClipboard(), nullptr);
    EXPECT_FALSE(AfxGetClipboard()->Open(nullptr));  // the closed default
    EXPECT_EQ(AfxMessageBox("?", MB_YESNO), IDOK);   // the quiet default
    EXPECT_EQ(AfxGetPrimarySelection(), &selection);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    AfxSetPrimarySelection(nullptr);
}

}  // namespace
