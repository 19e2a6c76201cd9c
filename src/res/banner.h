// The supplier's contact block shown in the banner in front of every
// UUENCODED block: organisation, postal address, an empty line, then the
// labelled telephone, fax, e-mail, web address and price lines.
#pragma once
#include "framework/base/types.h"

// NUL-terminated; every line is indented by two spaces (the empty line is
// empty) and ends with LF.
LPCSTR BannerContactText();
