#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wrenhold::win32 {

// A Windows program gets one command-line string and splits it itself, the
// way CommandLineToArgvW and the C runtime do. These build that string so
// that the child sees exactly the arguments we meant, spaces, quotes and
// trailing backslashes included.

// One argument, quoted only when it needs to be.
std::string quote_argument(std::string_view argument);

// The program followed by its arguments, separated by single spaces.
std::string build_command_line(std::string_view program, const std::vector<std::string>& args);

}  // namespace wrenhold::win32
