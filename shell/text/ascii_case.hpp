#pragma once

#include <string>
#include <string_view>

namespace wrenhold::shell {

// The letters A to Z lowered, every other byte as it is: for protocol words,
// host names and switch values, which must not change with the user's locale.
char ascii_lower(char c);
std::string ascii_lower(std::string_view text);

// Equal once both are ASCII-lowered.
bool ascii_equals_ignoring_case(std::string_view a, std::string_view b);

}  // namespace wrenhold::shell
