// The toolbar: ten positions, and the nine images of the toolbar picture. A
// button shows the image of its index; the ninth image has no button.
// Each image is src/res/images/toolbar/<name>.svg, drawn on a 16 x 16 grid,
// with PNG renders in src/res/images/png/toolbar/<name>-<px>.png for
// the sizes below.
#pragma once
#include <span>

#include "framework/docview/resources.h"

constexpr int TOOLBAR_IMAGE_COUNT = 9;
constexpr int TOOLBAR_IMAGE_SIZE = 16;  // pixels at scale 1
inline constexpr int TOOLBAR_PNG_SIZES[] = {16, 24, 32, 48};

// Left to right.
std::span<const TOOLBARBUTTON> GetToolbarButtons();

// Base file names of the images, in the picture's order: "new", "open", ...
std::span<const char* const> GetToolbarImageNames();
