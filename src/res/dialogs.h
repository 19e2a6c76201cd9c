// Dialog templates: the About box, the Tab Stop dialog and the UUENCODE
// Filename dialog, in the framework's template shape.
#pragma once
#include <span>

#include "framework/docview/resources.h"

// The template with the id, or null.
const DIALOGTEMPLATE* GetDialogTemplate(UINT nIDTemplate);
std::span<const DIALOGTEMPLATE> GetDialogTemplates();
