// All of the program's resources in the one record the framework reads
// them from; the application installs it when it starts.
#pragma once
#include "framework/docview/resources.h"

const AFX_RESOURCES& TheResources();
