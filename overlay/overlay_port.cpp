#include "overlay/overlay_port.hpp"

#include <limits>
#include <string>

namespace wrenhold::overlay {

namespace {

constexpr auto kMaxPort = std::numeric_limits<std::uint16_t>::max();

Error bad_port(const nlohmann::ordered_json& value) {
    return fail(
        "invalid args `port` for command `obs_overlay_set_enabled`: expected an unsigned 16-bit "
        "integer or null, got " +
        value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace

Result<std::uint16_t> read_overlay_port(const nlohmann::ordered_json& value) {
    if (value.is_null()) {
        return kDefaultOverlayPort;
    }
    // Parsed non-negative numbers are stored unsigned, numbers built in code
    // may be signed; a fraction is never a port.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number <= kMaxPort) {
            return static_cast<std::uint16_t>(number);
        }
    } else if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number >= 0 && number <= kMaxPort) {
            return static_cast<std::uint16_t>(number);
        }
    }
    return bad_port(value);
}

}  // namespace wrenhold::overlay
