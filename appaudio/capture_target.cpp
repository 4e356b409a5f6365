/*
 * Turns the untyped start options into a capture target. Missing or malformed fields do not raise
 * errors: they leave their part of the target unset, and the caller asks capturable() whether
 * anything usable remains. Both ids are range-checked before any narrowing.
 */
#include "appaudio/capture_target.hpp"

#include <charconv>
#include <limits>

namespace wrenhold::appaudio {

std::optional<std::uint64_t> window_handle_of(std::string_view source_id) {
    constexpr std::string_view prefix = "window:";
    if (!source_id.starts_with(prefix)) {
        return std::nullopt;
    }
    auto digits = source_id.substr(prefix.size());
    // Without a second colon, find gives npos and the whole rest is kept. "window:+42:0" becomes
    // "+42" here and "42" after the sign is dropped.
    digits = digits.substr(0, digits.find(':'));
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
    }
    // The sign is dropped once only, so "++42" fails here, as do "-42", "0x2a" and an empty
    // handle.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::uint64_t handle = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), handle);
    // Too large for a handle is as invalid as no handle: a wrapped value
    // would name some other window.
    if (error != std::errc() || end != digits.data() + digits.size() || handle == 0) {
        return std::nullopt;
    }
    return handle;
}

namespace {

std::optional<std::uint32_t> usable_process_id(const nlohmann::ordered_json& value) {
    // Ids beyond 32 bits are refused rather than cut down to some other process.
    if (value.is_number_unsigned()) {
        auto id = value.get<std::uint64_t>();
        if (id > 0 && id <= std::numeric_limits<std::uint32_t>::max()) {
            return static_cast<std::uint32_t>(id);
        }
    } else if (value.is_number_integer()) {
        auto id = value.get<std::int64_t>();
        if (id > 0 && id <= static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())) {
            return static_cast<std::uint32_t>(id);
        }
    }
    return std::nullopt;
}

}  // namespace

CaptureTarget read_capture_target(const nlohmann::ordered_json& opts) {
    CaptureTarget target;
    if (!opts.is_object()) {
        return target;
    }
    if (auto source = opts.find("sourceId"); source != opts.end() && source->is_string()) {
        target.source_id = source->get<std::string>();
        target.window_handle = window_handle_of(target.source_id);
    }
    // An unusable process id stays unset, which lets the window handle decide.
    if (auto process = opts.find("processId"); process != opts.end()) {
        target.process_id = usable_process_id(*process);
    }
    return target;
}

}  // namespace wrenhold::appaudio
