#pragma once

#include <cstdint>
#include <optional>

namespace wrenhold::appaudio_helper {

// The process that owns an X window, as the window's _NET_WM_PID property
// says. Empty without a display, for an unknown window or without the property.
std::optional<std::uint32_t> x11_window_owner(std::uint64_t window);

}  // namespace wrenhold::appaudio_helper
