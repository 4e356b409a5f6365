/*
 * Converts between the settings file's JSON text and a DesktopSettings record. Reading is all or
 * nothing: parse_top_object() rejects text without a usable top-level object, then each known key
 * is checked for its type, and one wrong type discards the whole record. Missing keys keep their
 * defaults and unknown keys are ignored. Writing puts out the full set of keys, whatever the file
 * held before.
 */
#include "shell/settings/desktop_settings.hpp"

#include <array>
#include <set>

namespace wrenhold::shell {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Used for spotting repeats; a key added to the reader and writer below needs an entry here too,
// or its duplicates go unnoticed.
constexpr std::array<std::string_view, 5> kKeys = {"minimizeToTray", "openLinksInApp", "updateChannel",
                                                   "screenShareVideoEncoding", "gameActivityEnabled"};

bool is_settings_key(const std::string& key) {
    for (auto known : kKeys) {
        if (key == known) {
            return true;
        }
    }
    return false;
}

// The parser keeps the last of repeated keys silently; a repeated settings
// key makes the file ambiguous, so it is caught while parsing.
std::optional<OrderedJson> parse_top_object(std::string_view bytes) {
    std::set<std::string> seen;
    bool repeated = false;
    auto watch_keys = [&](int depth, OrderedJson::parse_event_t event, OrderedJson& parsed) {
        // Depth 1 means a key of the outermost object, so equal names nested inside
        // screenShareVideoEncoding do not count as repeats.
        if (event == OrderedJson::parse_event_t::key && depth == 1) {
            auto key = parsed.get<std::string>();
            if (is_settings_key(key) && !seen.insert(key).second) {
                repeated = true;
            }
        }
        // Returning true keeps the element; false would drop it from the result.
        return true;
    };
    auto parsed = OrderedJson::parse(bytes, watch_keys, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object() || repeated) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

DesktopSettings parse_desktop_settings(std::string_view bytes) {
    const DesktopSettings defaults;
    auto parsed = parse_top_object(bytes);
    if (!parsed) {
        return defaults;
    }
    DesktopSettings out;
    // Returns false only for a value of the wrong type. An absent key counts as valid and leaves
    // the field at its default.
    auto take_bool = [&](const char* key, bool& field) {
        auto it = parsed->find(key);
        if (it == parsed->end()) {
            return true;
        }
        if (!it->is_boolean()) {
            return false;
        }
        field = it->get<bool>();
        return true;
    };
    bool valid = take_bool("minimizeToTray", out.minimize_to_tray) &&
                 take_bool("openLinksInApp", out.open_links_in_app) &&
                 take_bool("gameActivityEnabled", out.game_activity_enabled);
    if (auto it = parsed->find("updateChannel"); valid && it != parsed->end()) {
        valid = it->is_string();
        if (valid) {
            out.update_channel = it->get<std::string>();
        }
    }
    // Takes any JSON value as it is, so this key cannot make the file invalid.
    if (auto it = parsed->find("screenShareVideoEncoding"); it != parsed->end()) {
        out.screen_share_video_encoding = *it;
    }
    // For {"minimizeToTray": false, "updateChannel": 5}, out already holds false for the first
    // key, but the number makes valid false, so the caller gets minimize_to_tray true and
    // "stable".
    return valid ? out : defaults;
}

std::string serialize_desktop_settings(const DesktopSettings& settings) {
    OrderedJson file = OrderedJson::object();
    file["minimizeToTray"] = settings.minimize_to_tray;
    file["openLinksInApp"] = settings.open_links_in_app;
    file["updateChannel"] = settings.update_channel;
    file["screenShareVideoEncoding"] = settings.screen_share_video_encoding;
    file["gameActivityEnabled"] = settings.game_activity_enabled;
    // Replace rather than throw on text that is not UTF-8, so a save never fails midway.
    return file.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace wrenhold::shell
