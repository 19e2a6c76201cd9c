// A message with its "%1".."%9" replaced by the arguments in one pass, so
// that an argument holding "%2" (a file name may) is never replaced again,
// and a translation may put the arguments in its own order.
#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

std::string FormatText(std::string_view pattern, std::span<const std::string_view> args);
inline std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    return FormatText(pattern, std::span<const std::string_view>(args.begin(), args.size()));
}
