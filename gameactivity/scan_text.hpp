#pragma once

#include "shell/text/ascii_case.hpp"
#include "shell/text/trim_space.hpp"
#include "shell/text/utf8_lossy.hpp"

namespace wrenhold::gameactivity {

// Executable names match the catalog without regard to ASCII case or the
// white space around them.
using shell::ascii_lower;
using shell::trim_space;
using shell::utf8_lossy;
using shell::utf8_problem;

}  // namespace wrenhold::gameactivity
