#include "framework/qt/qt_resources.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <map>
#include <vector>

#include "framework/docview/resources.h"

namespace {

// A picture drawn in several square sizes, each read from its file only when
// a size it is chosen for is first asked for: the start of the program
// reads one size of each toolbar button instead of all of them (about two
// milliseconds before the window shows). For a size it chooses the file a
// QIcon holding all of them would choose: the smallest whose area is at
// least the size's, else the largest; that file's icon does the rest
// (scaling down, the disabled look).
class CPictureEngine : public QIconEngine {
public:
    CPictureEngine(QString stem, std::vector<int> sizes) : m_stem(std::move(stem)), m_sizes(std::move(sizes)) {
        std::sort(m_sizes.begin(), m_sizes.end());
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        For(rect.size() * dpr).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return For(size).actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return For(size).pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return For(size).pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int px : m_sizes)
            sizes.append(QSize(px, px));
        return sizes;
    }
    bool isNull() override { return m_sizes.empty(); }
    QString key() const override { return QStringLiteral("VelloraPicture"); }
    QIconEngine* clone() const override { return new CPictureEngine(*this); }

private:
    const QIcon& For(const QSize& size) {
        static const QIcon none;
        if (m_sizes.empty())
            return none;
        const qint64 area = qint64(size.width()) * size.height();
        int px = m_sizes.back();
        for (int s : m_sizes)
            if (qint64(s) * s >= area) {
                px = s;
                break;
            }
        QIcon& icon = m_read[px];
        if (icon.isNull())
            icon.addFile(m_stem + QString::number(px) + QStringLiteral(".png"));
        return icon;
    }

    QString m_stem;  // ":/images/kind/name-"
    std::vector<int> m_sizes;
    std::map<int, QIcon> m_read;
};

// The picture "kind/name" in every size drawn for it, from the program's
// compiled-in images.
QIcon IconOfSizes(const char* pszKind, const char* pszName, std::span<const int> sizes) {
    return QIcon(new CPictureEngine(
        QStringLiteral(":/images/%1/%2-").arg(QLatin1String(pszKind), QLatin1String(pszName)),
        std::vector<int>(sizes.begin(), sizes.end())));
}

}  // namespace

QIcon QtResourceIcon(UINT nID) {
    const AFX_RESOURCES& res = AfxGetResources();
    if (nID == 0 || nID != res.nIDMainFrame || !res.pszIconName)
        return QIcon();
    return IconOfSizes("icon", res.pszIconName, res.iconSizes);
}

QIcon QtToolbarImage(UINT nIDBitmap, int nIndex) {
    const AFX_RESOURCES& res = AfxGetResources();
    auto names = res.toolbarImages;
    // The test for a negative index must precede the cast, which would turn it into a huge one.
    if (nIDBitmap == 0 || nIDBitmap != res.nIDMainFrame || nIndex < 0 || size_t(nIndex) >= names.size())
        return QIcon();
    return IconOfSizes("toolbar", names[size_t(nIndex)], res.toolbarImageSizes);
}
