#include "framework/qt/qt_resources.h"

#include "res/icon.h"
#include "res/resource.h"
#include "res/toolbar.h"

namespace {
constexpr int TOOLBAR_PICTURE_SIZES[] = {16, 24, 32, 48};
}

QIcon QtResourceIcon(UINT nID) {
    QIcon icon;
    if (nID != IDR_MAINFRAME)
        return icon;
    for (int px : ICON_PNG_SIZES)
        icon.addFile(QStringLiteral(":/images/icon/%1-%2.png").arg(QLatin1String(ICON_NAME)).arg(px));
    return icon;
}

QIcon QtToolbarImage(UINT nIDBitmap, int nIndex) {
    QIcon icon;
    auto names = GetToolbarImageNames();
    if (nIDBitmap != IDR_MAINFRAME || nIndex < 0 || size_t(nIndex) >= names.size())
        return icon;
    for (int px : TOOLBAR_PICTURE_SIZES)
        icon.addFile(QStringLiteral(":/images/toolbar/%1-%2.png").arg(QLatin1String(names[size_t(nIndex)])).arg(px));
    return icon;
}
