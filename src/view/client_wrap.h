// The re-wrap after a change of the whole text or of its layout (the text
// tools, a new font, tab stop or wrap mode, the end of printing, a new
// size): WrapAll on a client context of the view, prepared by OnPrepareDC,
// at the client width. TRUE when any soft break changed.
#pragma once
#include "framework/base/types.h"

class CVelloraView;

BOOL WrapAllToClient(CVelloraView* pView);
