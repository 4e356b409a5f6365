#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace wrenhold::shell {

// The shell's own preferences; field order is the key order of the file.
struct DesktopSettings {
    bool minimize_to_tray = true;
    bool open_links_in_app = false;
    std::string update_channel = "stable";
    nlohmann::ordered_json screen_share_video_encoding = nullptr;
    bool game_activity_enabled = false;

    bool operator==(const DesktopSettings&) const = default;
};

// Reads the settings file's bytes. Anything short of a well-formed file gives
// the defaults for every field: a half-trusted record is worse than none.
DesktopSettings parse_desktop_settings(std::string_view bytes);

// The file's text: all five keys, two-space indented, no trailing newline.
std::string serialize_desktop_settings(const DesktopSettings& settings);

}  // namespace wrenhold::shell
