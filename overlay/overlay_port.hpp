#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "wrenhold/core/result.hpp"

namespace wrenhold::overlay {

// Where OBS looks for the overlay unless the user picked another port.
constexpr std::uint16_t kDefaultOverlayPort = 3620;

// The `port` argument of obs_overlay_set_enabled: null means the default port,
// any other value must be a whole number from 0 to 65535. Anything else is
// refused with the same kind of text the command table gives for a bad argument.
Result<std::uint16_t> read_overlay_port(const nlohmann::ordered_json& value);

}  // namespace wrenhold::overlay
