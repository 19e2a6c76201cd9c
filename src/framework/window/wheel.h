// The mouse wheel: the turn one notch gives (WM_MOUSEWHEEL's delta) and the
// desktop's setting of how many lines a notch scrolls, which the backend
// keeps up to date.
#pragma once
#include "framework/base/types.h"

// One notch of a wheel; finer wheels and touchpads send parts of it.
constexpr int WHEEL_DELTA = 120;
// As the number of lines: a notch scrolls one window page.
constexpr UINT WHEEL_PAGESCROLL = 0xFFFFFFFF;

// Lines per notch; 3 until the backend says otherwise.
UINT AfxGetWheelScrollLines();

// Backend side.
void AfxSetWheelScrollLines(UINT nLines);
