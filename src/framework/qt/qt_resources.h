// Pictures of the resources, compiled into the program: the icon
// (IDR_MAINFRAME) and the toolbar images, each in the sizes drawn for it.
#pragma once
#include <QIcon>

#include "framework/base/types.h"

// The icon resource; a null icon for an id the resources do not hold.
QIcon QtResourceIcon(UINT nID);
// Toolbar image nIndex of the picture nIDBitmap; null past its images.
QIcon QtToolbarImage(UINT nIDBitmap, int nIndex);
