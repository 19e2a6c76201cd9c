// The window model's suite (window_model_suite.h) on the Qt backend, and
// what only the Qt window adds: its scroll bar widgets take room from the
// client area.
#include <QScrollBar>

#include "framework/qt/qt_view_window.h"
#include "framework/window_model_suite.h"
#include "gui_support.h"

// At namespace scope, so that the tests are named for it.
struct QtPixels {
    using Window = CQtViewWindow;
    using Image = QImage;
    static constexpr unsigned kSeeds = 30;

    std::unique_ptr<Window> Make(CView* pView, int cx, int cy) {
        auto wnd = std::make_unique<Window>(pView);
        wnd->resize(cx, cy);
        wnd->SendSize();
        SizeClient(*wnd, cx, cy);
        return wnd;
    }
    // Sizes the laid-out widget so that the client area beside the scroll
    // bars it shows is cx x cy (a bar that comes or goes changes the room).
    void SizeClient(Window& wnd, int cx, int cy) {
        for (int i = 0; i < 3 && wnd.GetImage().size() != QSize(cx, cy); ++i) {
            wnd.resize(QSize(cx, cy) + wnd.size() - wnd.GetImage().size());
            wnd.SendSize();
        }
    }
    static Image Snapshot(const Window& wnd) { return wnd.GetImage(); }
    static Image Fresh(Window& wnd) { return wnd.PaintFresh(); }
    static std::uint32_t At(const Image& image, int x, int y) { return image.pixel(x, y); }
    static void Set(Window& wnd, int x, int y, std::uint32_t p) { wnd.GetImage().setPixel(x, y, p); }
    static std::uint32_t Background(const Window& wnd) { return wnd.GetBackground().rgb(); }
    static std::string Difference(const Image& a, const Image& b) { return DescribeDifference(a, b); }

    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    CQtPlatform m_platform{m_argc, m_argv};
};

namespace window_model_suite {
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, WindowModel, QtPixels);
}  // namespace window_model_suite

namespace {

TEST_F(QtBackendTest, TheViewsScrollBarsTakeTheirRoomFromTheClientArea) {
    CLogView view;  // asks for both bars
    CQtViewWindow wnd(&view);
    wnd.resize(80, 60);
    wnd.SendSize();
    QSize client = wnd.GetImage().size();
    EXPECT_LT(client.width(), 80);
    EXPECT_LT(client.height(), 60);
    EXPECT_TRUE(wnd.GetScrollBarWidget(SB_VERT)->isVisibleTo(&wnd));
    EXPECT_EQ(view.m_log.back(), "size " + std::to_string(client.width()) + " " + std::to_string(client.height()));

    struct PlainClassView : CLogView {
        BOOL PreCreateWindow(CREATESTRUCT& cs) override { return CWnd::PreCreateWindow(cs); }
    };
    PlainClassView plain;
    CQtViewWindow plainWnd(&plain);
    plainWnd.resize(50, 30);
    plainWnd.SendSize();
    EXPECT_EQ(plainWnd.GetImage().size(), QSize(50, 30));
    EXPECT_EQ(plain.m_log.back(), "size 50 30");
}

}  // namespace
