#include "res/status_bar.h"

#include "res/resource.h"

namespace {

constexpr UINT kIndicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
    ID_INDICATOR_LINE,
    // Added after the line pane, at the right edge, where editors show it.
    ID_INDICATOR_ENCODING,
};

}  // namespace

std::span<const UINT> GetStatusIndicators() { return kIndicators; }
