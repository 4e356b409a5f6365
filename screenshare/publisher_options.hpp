#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "wrenhold/platform/system.hpp"

namespace wrenhold::screenshare {

using Json = nlohmann::ordered_json;

// The video settings of one publication, limited and derived from the page's
// options and the environment overrides.
struct VideoSettings {
    std::int64_t fps = 60;
    std::int64_t height = 1080;
    std::int64_t width = 1920;
    std::int64_t kbps = 8000;
    std::int64_t max_kbps = 12000;  // used only with variable bit rate
    std::int64_t gop = 120;
    std::string profile = "high";
    bool cabac = true;
    bool variable_rate = false;
    bool include_audio = false;
};

// A JSON integer that fits a signed 64-bit value; anything else is missing.
std::optional<std::int64_t> json_integer(const Json& options, const char* member);
// A JSON string member, or nothing.
std::optional<std::string> json_string(const Json& options, const char* member);

VideoSettings video_settings(const Json& options, const platform::Environment& environment);

// The encoder to name, from the request (environment first) and what is installed.
std::string choose_encoder(const Json& options, const platform::Environment& environment,
                           const std::vector<std::string>& preference,
                           const std::vector<std::string>& available);

}  // namespace wrenhold::screenshare
