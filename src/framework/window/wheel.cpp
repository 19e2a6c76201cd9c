/*
 * Stores the wheel's lines per notch in the shared context, unchecked.
 */
#include "framework/window/wheel.h"

#include "framework/base/context.h"

UINT AfxGetWheelScrollLines() { return AfxGetContext().m_nWheelScrollLines; }

void AfxSetWheelScrollLines(UINT nLines) { AfxGetContext().m_nWheelScrollLines = nLines; }
