// A stock code enters a path or file name only after this check: four characters of 0-9 and
// A-Z, so nothing read from a file or a page can steer a path out of its folder.
#pragma once

#include <string_view>

namespace plat {

bool IsCodeSafeForPath(std::string_view code);

}  // namespace plat
