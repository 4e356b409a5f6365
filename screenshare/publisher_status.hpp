#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wrenhold::screenshare {

// Whether WRENHOLD_NATIVE_WHIP_DEBUG asks for every stderr chunk.
bool whip_debug_enabled(const std::optional<std::string>& value);

// The status level for one chunk of launcher stderr, or nothing when the
// chunk carries none of the phrases the pages care about (debug: every chunk).
std::optional<std::string> chunk_level(std::string_view chunk, bool debug);

}  // namespace wrenhold::screenshare
