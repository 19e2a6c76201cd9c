// The re-wrap the text tools run after changing the whole text: WrapAll on a
// client context of the view, prepared by OnPrepareDC, at the client width.
#pragma once
#include "framework/types.h"

class CVelloraView;

BOOL WrapAllToClient(CVelloraView* pView);
