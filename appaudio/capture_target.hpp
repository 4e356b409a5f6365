#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace wrenhold::appaudio {

// What a start request asks to capture. A usable process id wins over the
// window; the window handle is still kept so the start line can report it.
struct CaptureTarget {
    std::string source_id;  // empty when absent or not a text
    std::optional<std::uint64_t> window_handle;
    std::optional<std::uint32_t> process_id;

    bool capturable() const { return process_id || window_handle; }
};

// The window handle of a "window:<handle>[:...]" source id: decimal, an
// optional leading "+", not 0, and within 64 bits.
std::optional<std::uint64_t> window_handle_of(std::string_view source_id);

// Reads "sourceId" and "processId" from the start options (any JSON value).
CaptureTarget read_capture_target(const nlohmann::ordered_json& opts);

}  // namespace wrenhold::appaudio
