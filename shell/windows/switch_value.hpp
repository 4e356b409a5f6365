#pragma once

#include <string_view>

#include "wrenhold/platform/system.hpp"

namespace wrenhold::shell {

// An environment switch is on when its value, ASCII-lowercased, is exactly
// "1", "on", "yes" or "true"; anything else, or no value, is off.
bool is_truthy_switch(std::string_view value);

// Read at every call, so that a switch changed for a running program counts.
bool switch_on(const platform::Environment& environment, std::string_view name);

}  // namespace wrenhold::shell
