// The pictures and texts built into the program (resources/images/, resources/terms/), found by
// their path below resources/, so the windows need no lookup of an install folder at run time.
#pragma once

#include <string_view>

namespace embedded {
// The bytes of a built-in file ("images/101.svg", "terms/terms.txt"); empty when unknown. The
// bytes live for the whole run and are followed by a zero byte.
std::string_view Find(std::string_view path);
}  // namespace embedded
