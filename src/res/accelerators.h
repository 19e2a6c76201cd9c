// The accelerator table (IDR_MAINFRAME). All entries are virtual-key entries
// that do not highlight their menu; they are translated before the view sees
// the key.
#pragma once
#include <span>

#include "framework/docview/resources.h"

// In the order of the resource.
std::span<const ACCELENTRY> GetAccelerators();
