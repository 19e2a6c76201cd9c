// The editor on a screen of two device pixels per logical pixel (run with
// QT_SCALE_FACTOR=2; skipped at one): the client image has the device's
// pixels, the text is drawn at that resolution rather than doubled, the
// view counts logical pixels as at one, and the image after edits, scrolls
// and selections still equals a fresh paint. The encoding switch shows at
// once here too.
#include <QApplication>
#include <QFontMetricsF>
#include <QTest>
#include <QWheelEvent>

#include "framework/qt/qt_image_device.h"
#include "framework/qt/qt_view_window.h"
#include "qt_app_fixture.h"
#include "res/resource.h"
#include "view/vellora_view.h"

namespace {

class QtHighDpi : public QtAppTest {
protected:
    void SetUp() override {
        if (qApp->devicePixelRatio() < 2)
            GTEST_SKIP() << "needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)";
        Start();
    }
    // Aligned 2 x 2 blocks of the image whose four pixels are not all the
    // same: none in an image scaled up from one pixel per logical pixel.
    static int MixedBlocks(const QImage& image) {
        int n = 0;
        for (int y = 0; y + 1 < image.height(); y += 2)
            for (int x = 0; x + 1 < image.width(); x += 2) {
                QRgb a = image.pixel(x, y);
                n += image.pixel(x + 1, y) != a || image.pixel(x, y + 1) != a || image.pixel(x + 1, y + 1) != a;
            }
        return n;
    }
    void Wheel(int delta) {
        QWheelEvent e(QPointF(20, 20), ViewWidget()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(ViewWidget(), &e);
        Idle();
    }
};

TEST_F(QtHighDpi, TheImageHasTheDevicesPixelsAndTheTextItsResolution) {
    Menu(ID_ENC_BIG5);
    Commit(QString::fromUtf8("中文的信 mail text, 第二行\n"));
    PaintAll();
    const QImage& image = ViewWindow()->GetImage();
    const QSize logical = ViewWidget()->size();
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_EQ(image.size(), logical * 2);
    // The view's rectangle and line height are logical pixels, as at one.
    CRect rc;
    View()->GetClientRect(&rc);
    EXPECT_EQ(QSize(rc.Width(), rc.Height()), logical);
    TEXTMETRIC tm = ScreenDefaultFont()->GetMetrics();
    EXPECT_EQ(View()->GetLineHeight(), tm.tmHeight + tm.tmExternalLeading);
    // Glyph edges fall between device pixels: the text is not doubled.
    QImage line = image.copy(0, 0, image.width(), 2 * View()->GetLineHeight());
    EXPECT_GT(MixedBlocks(line), 40);
    EXPECT_EQ(DescribeDifference(image, ViewWindow()->PaintFresh()), "");
}

TEST_F(QtHighDpi, TheImageAfterEditsScrollsAndSelectionsEqualsAFreshPaint) {
    Menu(ID_ENC_BIG5);
    Menu(ID_OPTIONS_WRAP);
    for (int i = 0; i < 60; ++i) {
        Commit(QString::fromUtf8("第%1行 中文和English混合的一行文字 line %1 ").arg(i));
        if (i % 3 == 0)
            Key(Qt::Key_Return);
    }
    PaintAll();
    ASSERT_EQ(DescribeDifference(ViewWindow()->GetImage(), ViewWindow()->PaintFresh()), "");
    Key(Qt::Key_Home, Qt::ControlModifier);
    Wheel(-120);
    Wheel(-40);
    PaintAll();
    EXPECT_EQ(DescribeDifference(ViewWindow()->GetImage(), ViewWindow()->PaintFresh()), "");
    QTest::mousePress(ViewWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    QTest::mouseMove(ViewWidget(), QPoint(120, 60));
    QTest::mouseRelease(ViewWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 60));
    Idle();
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_PageDown);
    Commit(QString::fromUtf8("字x"));
    Key(Qt::Key_Backspace);
    Wheel(240);
    PaintAll();
    EXPECT_EQ(DescribeDifference(ViewWindow()->GetImage(), ViewWindow()->PaintFresh()), "");
    // The encoding switch repaints everything with the new glyphs.
    Menu(ID_ENC_LATIN1);
    PaintAll();
    EXPECT_EQ(DescribeDifference(ViewWindow()->GetImage(), ViewWindow()->PaintFresh()), "");
}

}  // namespace
