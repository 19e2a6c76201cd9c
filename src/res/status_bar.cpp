#include "res/status_bar.h"

#include "res/resource.h"

namespace {

constexpr UINT kIndicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
    ID_INDICATOR_ENCODING,
    ID_INDICATOR_LINE,
};

}  // namespace

std::span<const UINT> GetStatusIndicators() { return kIndicators; }
