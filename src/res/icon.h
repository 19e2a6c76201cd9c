// The program's icon (IDR_MAINFRAME): a slanted white sheet with a pencil on
// it, shown by the main frame, the About box and the desktop entry.
// Drawings: src/res/images/icon/vellora.svg (32 x 32 grid) and
// vellora-16.svg (a simplified 16 x 16 drawing for the smallest sizes); PNG
// renders in src/res/images/png/icon/vellora-<px>.png.
#pragma once

inline constexpr const char* ICON_NAME = "vellora";  // the desktop icon name
inline constexpr int ICON_PNG_SIZES[] = {16, 24, 32, 48, 64, 128, 256};
