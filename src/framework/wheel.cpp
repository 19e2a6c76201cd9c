/*
 * Keeps the wheel's scroll line count in the framework's shared context.
 */
#include "framework/wheel.h"

#include "framework/context.h"

UINT AfxGetWheelScrollLines() { return AfxGetContext().m_nWheelScrollLines; }

void AfxSetWheelScrollLines(UINT nLines) { AfxGetContext().m_nWheelScrollLines = nLines; }
