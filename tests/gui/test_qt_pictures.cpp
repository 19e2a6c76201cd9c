// The program's pictures (the icon and the toolbar images), read one size at
// a time when a size is first asked for, give every pixmap, size and
// painting that an icon holding all their files at once gives.
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "framework/qt/qt_resources.h"
#include "framework/docview/resources.h"
#include "gui_support.h"
#include "res/resource.h"

namespace {

class QtPictures : public QtBackendTest {
protected:
    // The picture as one icon of all its files, each read when added.
    static QIcon AllFiles(const char* pszKind, const char* pszName, std::span<const int> sizes) {
        QIcon icon;
        for (int px : sizes)
            icon.addFile(QStringLiteral(":/images/%1/%2-%3.png")
                             .arg(QLatin1String(pszKind), QLatin1String(pszName))
                             .arg(px));
        return icon;
    }
    static QImage Painted(const QIcon& icon, const QSize& box, qreal dpr, QIcon::Mode mode) {
        QImage image(box * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, QRect(QPoint(0, 0), box), Qt::AlignCenter, mode);
        return image;
    }
    static void ExpectSame(const QIcon& lazy, const QIcon& eager, const std::string& what) {
        ASSERT_FALSE(lazy.isNull()) << what;
        EXPECT_EQ(lazy.availableSizes(), eager.availableSizes()) << what;
        for (int side : {8, 15, 16, 20, 24, 30, 32, 40, 48, 64, 100, 200}) {
            const QSize size(side, side + side / 3);  // not only squares
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                for (qreal dpr : {1.0, 2.0}) {
                    const std::string at = what + " " + std::to_string(side) + " mode " + std::to_string(int(mode)) +
                                           " x" + std::to_string(int(dpr));
                    EXPECT_EQ(lazy.actualSize(size, mode), eager.actualSize(size, mode)) << at;
                    EXPECT_EQ(DescribeDifference(lazy.pixmap(size, dpr, mode).toImage(),
                                                 eager.pixmap(size, dpr, mode).toImage()),
                              "")
                        << at;
                    EXPECT_EQ(DescribeDifference(Painted(lazy, size, dpr, mode), Painted(eager, size, dpr, mode)), "")
                        << at;
                }
            }
        }
    }
};

TEST_F(QtPictures, EachSizeIsThePixmapOfAnIconOfAllTheFiles) {
    const AFX_RESOURCES& res = AfxGetResources();
    ExpectSame(QtResourceIcon(IDR_MAINFRAME), AllFiles("icon", res.pszIconName, res.iconSizes), "icon");
    for (int i = 0; i < int(res.toolbarImages.size()); ++i)
        ExpectSame(QtToolbarImage(IDR_MAINFRAME, i), AllFiles("toolbar", res.toolbarImages[size_t(i)], res.toolbarImageSizes),
                   res.toolbarImages[size_t(i)]);
    EXPECT_TRUE(QtToolbarImage(IDR_MAINFRAME, int(res.toolbarImages.size())).isNull());
}

}  // namespace
