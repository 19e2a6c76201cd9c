/*
 * Cuts one field out of the template string by dropping those before it: index 1 gives "untitled".
 */
#include "res/doc_template.h"

#include <string_view>

std::string GetDocString(int nIndex) {
    std::string_view rest = DOC_TEMPLATE_STRING;
    for (int i = 0; i < nIndex; i++) {
        size_t lf = rest.find('\n');
        if (lf == std::string_view::npos)
            return {};
        rest.remove_prefix(lf + 1);
    }
    if (nIndex < 0)
        return {};
    // The last field has no LF after it; find then gives npos and substr takes the rest.
    return std::string(rest.substr(0, rest.find('\n')));
}
