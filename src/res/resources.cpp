/*
 * Gathers the separate resource tables into one record of views and sizes, with strings reached
 * through a lookup function instead of a table.
 */
#include "res/resources.h"

#include "res/accelerators.h"
#include "res/dialogs.h"
#include "res/icon.h"
#include "res/menu.h"
#include "res/resource.h"
#include "res/strings.h"
#include "res/toolbar.h"

const AFX_RESOURCES& TheResources() {
    // Built on the first call and shared by later ones. Designated initializers must keep the
    // order in which the record declares its members.
    static const AFX_RESOURCES resources{
        .nIDMainFrame = IDR_MAINFRAME,
        .menu = GetMainMenu(),
        .accelerators = GetAccelerators(),
        .toolbar = GetToolbarButtons(),
        .toolbarImages = GetToolbarImageNames(),
        .toolbarImageSizes = TOOLBAR_PNG_SIZES,
        .pszIconName = ICON_NAME,
        .iconSizes = ICON_PNG_SIZES,
        .dialogs = GetDialogTemplates(),
        .pfnString = &LoadResString,
    };
    return resources;
}
