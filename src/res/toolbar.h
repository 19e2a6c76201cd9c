// The toolbar: ten positions, and the nine images of the toolbar picture. A
// button shows the image of its index; the ninth image has no button.
// Each image is src/res/images/toolbar/<name>.svg, drawn on a 16 x 16 grid,
// with PNG renders in src/res/images/png/toolbar/<name>-<px>.png for
// 16, 24, 32 and 48 pixels.
#pragma once
#include <span>

#include "framework/types.h"

constexpr int TOOLBAR_IMAGE_COUNT = 9;
constexpr int TOOLBAR_IMAGE_SIZE = 16;  // pixels at scale 1

struct TOOLBARBUTTON {
    UINT nID;          // ID_SEPARATOR (0) for a gap
    int iImage;        // index into the images, -1 for a gap
    const char* pszTip;  // tool tip, null for a gap
};

// Left to right.
std::span<const TOOLBARBUTTON> GetToolbarButtons();

// Base file names of the images, in the picture's order: "new", "open", ...
std::span<const char* const> GetToolbarImageNames();
