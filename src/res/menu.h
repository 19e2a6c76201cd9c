// The main menu (IDR_MAINFRAME), in the framework's menu table shape.
#pragma once
#include <span>

#include "framework/docview/resources.h"

// The top-level popups, left to right.
std::span<const MENUENTRY> GetMainMenu();
