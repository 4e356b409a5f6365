#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/text/ascii_case.hpp"
#include "shell/text/utf8_lossy.hpp"

namespace wrenhold::gameactivity {

// Without ASCII white space (space, tab, CR, LF, VT, FF) at either end.
std::string_view trim_space(std::string_view text);

// Executable names match the catalog without regard to ASCII case.
using shell::ascii_lower;
using shell::utf8_lossy;
using shell::utf8_problem;

}  // namespace wrenhold::gameactivity
