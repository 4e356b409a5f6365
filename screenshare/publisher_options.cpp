/*
 * Turns the page's loosely typed JSON and the environment into video settings and an encoder name.
 * The two JSON readers give nothing for a missing or wrongly typed member, so callers fall back to
 * defaults instead of failing. Environment variables are consulted before the page's wishes for
 * profile, rate control and encoder, and numbers are clamped to fixed ranges.
 */
#include "screenshare/publisher_options.hpp"

#include <algorithm>
#include <limits>

#include "screenshare/text_utils.hpp"

namespace wrenhold::screenshare {

std::optional<std::int64_t> json_integer(const Json& options, const char* member) {
    if (!options.is_object()) return std::nullopt;
    auto found = options.find(member);
    if (found == options.end()) return std::nullopt;
    // Tested first because is_number_integer is also true for unsigned values, and one above the
    // int64_t maximum would wrap to a negative number. A fraction such as 30.0 matches neither
    // test and gives nothing.
    if (found->is_number_unsigned()) {
        auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    if (found->is_number_integer()) return found->get<std::int64_t>();
    return std::nullopt;
}

std::optional<std::string> json_string(const Json& options, const char* member) {
    if (!options.is_object()) return std::nullopt;
    auto found = options.find(member);
    if (found == options.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

namespace {

std::string h264_profile(const Json& options, const platform::Environment& environment) {
    std::string source = "high";
    if (auto forced = environment.get("WRENHOLD_WHIP_H264_PROFILE")) {
        // A forced value replaces the page's even if it is unknown, in which case the result is
        // "high".
        source = *forced;
    } else if (auto asked = json_string(options, "h264Profile")) {
        source = *asked;
    }
    auto profile = ascii_lower(trim(source));
    if (profile == "constrained-baseline" || profile == "main" || profile == "baseline") {
        return profile;
    }
    return "high";
}

bool variable_rate(const Json& options, const platform::Environment& environment) {
    if (auto forced = environment.get("WRENHOLD_WHIP_RC")) {
        auto mode = ascii_lower(trim(*forced));
        // Unlike the profile, an unknown forced mode is ignored and the preset decides.
        if (mode == "cbr" || mode == "vbr") return mode == "vbr";
    }
    auto preset = json_string(options, "preset");
    return preset && equals_ignore_case(*preset, "quality");
}

}  // namespace

VideoSettings video_settings(const Json& options, const platform::Environment& environment) {
    VideoSettings video;
    video.fps = std::clamp<std::int64_t>(json_integer(options, "fps").value_or(60), 1, 240);
    video.height = std::clamp<std::int64_t>(json_integer(options, "height").value_or(1080), 16, 4320);
    // The default width follows the clamped height at 16:9, so 720 gives 1280 and the largest
    // height, 4320, gives exactly 7680.
    video.width =
        std::clamp<std::int64_t>(json_integer(options, "width").value_or(video.height * 16 / 9), 16, 7680);
    auto bitrate =
        std::clamp<std::int64_t>(json_integer(options, "bitrate").value_or(8'000'000), 500'000, 50'000'000);
    video.kbps = std::max<std::int64_t>(bitrate / 1000, 500);
    video.max_kbps = (video.kbps * 3 + 1) / 2;  // kbps × 1.5, rounded half up
    // A keyframe every two seconds, but at least 15 frames apart: 60 fps gives 120 and 5 fps gives
    // 15.
    video.gop = std::max<std::int64_t>(video.fps * 2, 15);
    video.profile = h264_profile(options, environment);
    // The baseline profiles do not allow CABAC.
    video.cabac = video.profile == "high" || video.profile == "main";
    video.variable_rate = variable_rate(options, environment);
    bool audio_flag = options.is_object() && options.contains("includeAudio") &&
                      options["includeAudio"].is_boolean() && options["includeAudio"].get<bool>();
    auto audio_label = json_string(options, "audioDeviceLabel");
    // A device label alone turns audio on, even when includeAudio is false.
    video.include_audio = audio_flag || (audio_label && !is_blank(*audio_label));
    return video;
}

std::string choose_encoder(const Json& options, const platform::Environment& environment,
                           const std::vector<std::string>& preference,
                           const std::vector<std::string>& available) {
    // With no encoder list to check against, the request is ignored and the first preference is
    // used, so preference must not be empty.
    if (available.empty()) {
        return preference.front();
    }
    std::string requested;
    if (auto forced = environment.get("WRENHOLD_WHIP_VIDEO_ENCODER")) {
        requested = *forced;
    } else if (auto asked = json_string(options, "videoEncoder")) {
        requested = *asked;
    }
    requested = ascii_lower(trim(requested));
    auto known = std::find(preference.begin(), preference.end(), requested) != preference.end();
    auto installed = std::find(available.begin(), available.end(), requested) != available.end();
    // A request counts only if it is in both lists; otherwise the first available encoder is
    // taken.
    return known && installed ? requested : available.front();
}

}  // namespace wrenhold::screenshare
