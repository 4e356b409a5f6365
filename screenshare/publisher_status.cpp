/*
 * Gives launcher stderr a status level by plain substring search in a lower-cased copy of the
 * text.
 */
#include "screenshare/publisher_status.hpp"

#include <array>

#include "screenshare/text_utils.hpp"

namespace wrenhold::screenshare {

namespace {

// Both phrase lists must stay in lower case, as they are compared with lower-cased text. "fail"
// also finds "failed" and "failure".
constexpr std::array<std::string_view, 5> kWarnPhrases = {"error", "fail", "could not", "not-negotiated",
                                                          "no element"};
constexpr std::array<std::string_view, 6> kInfoPhrases = {
    "ice connection state", "peer connection state",       "whip resource",
    "201 created",          "setting pipeline to playing", "setting pipeline to null"};

template <std::size_t N>
bool holds_any(std::string_view low, const std::array<std::string_view, N>& phrases) {
    for (auto phrase : phrases) {
        if (low.find(phrase) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

bool whip_debug_enabled(const std::optional<std::string>& value) {
    // An unset variable means off, and so does a value not listed below; "TRUE" counts as on.
    if (!value) return false;
    const std::string low = ascii_lower(*value);
    return low == "1" || low == "on" || low == "yes" || low == "true";
}

// Warnings are tested first, so "201 Created" and "error" in one chunk give "warn", in debug mode
// too.
std::optional<std::string> chunk_level(std::string_view chunk, bool debug) {
    const std::string low = ascii_lower(chunk);
    if (holds_any(low, kWarnPhrases)) return "warn";
    if (debug || holds_any(low, kInfoPhrases)) return "debug";
    return std::nullopt;
}

}  // namespace wrenhold::screenshare
