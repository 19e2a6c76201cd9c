/*
 * Builds QIcons from the compiled-in images named in the resource table, adding one file for each
 * listed size. An id of 0, an id other than the main frame's or a missing name or index gives a
 * null icon.
 */
#include "framework/qt/qt_resources.h"

#include "framework/resources.h"

namespace {

// The picture "kind/name" in every size drawn for it, from the program's
// compiled-in images.
QIcon IconOfSizes(const char* pszKind, const char* pszName, std::span<const int> sizes) {
    QIcon icon;
    // Kind "toolbar", name "open" and size 16 give ":/images/toolbar/open-16.png".
    for (int px : sizes)
        icon.addFile(QStringLiteral(":/images/%1/%2-%3.png")
                         .arg(QLatin1String(pszKind), QLatin1String(pszName))
                         .arg(px));
    return icon;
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
