#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/text/utf8_lossy.hpp"

namespace wrenhold::gameactivity {

// Without ASCII white space (space, tab, CR, LF, VT, FF) at either end.
std::string_view trim_space(std::string_view text);

// Only A to Z changed to a to z; other bytes, UTF-8 ones included, stay.
std::string ascii_lower(std::string_view text);

using shell::utf8_lossy;
using shell::utf8_problem;

}  // namespace wrenhold::gameactivity
