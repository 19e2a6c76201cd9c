/*
 * Copies the pattern to the output in one pass, putting arguments in place of their markers.
 */
#include "framework/base/format_text.h"

std::string FormatText(std::string_view pattern, std::span<const std::string_view> args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // With two arguments, "%3" gives index 2, fails the size check and stays as text.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && size_t(next - '1') < args.size()) {
            out += args[size_t(next - '1')];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}
