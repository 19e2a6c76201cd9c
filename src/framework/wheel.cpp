/*
 * Stores the lines per notch as given, so WHEEL_PAGESCROLL passes through unchanged.
 */
#include "framework/wheel.h"

namespace {
constinit UINT g_nWheelScrollLines = 3;
}

UINT AfxGetWheelScrollLines() { return g_nWheelScrollLines; }

void AfxSetWheelScrollLines(UINT nLines) { g_nWheelScrollLines = nLines; }
