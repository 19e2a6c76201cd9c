// The status bar's panes, left to right. ID_SEPARATOR is the message pane,
// which takes the remaining width; every other pane is as wide as the string
// of its id and shows it while the indicator is on.
#pragma once
#include <span>

#include "framework/base/types.h"

std::span<const UINT> GetStatusIndicators();
