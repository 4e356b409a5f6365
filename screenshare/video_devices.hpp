#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screenshare/gst_profile.hpp"
#include "screenshare/launcher_lookup.hpp"
#include "screenshare/result_cache.hpp"
#include "wrenhold/platform/process.hpp"

namespace wrenhold::screenshare {

using Json = nlohmann::ordered_json;

struct VideoDevice {
    std::string label;
    std::optional<std::string> path;
    bool operator==(const VideoDevice&) const = default;
};

// The video sources in the device monitor's output; one entry per name.
std::vector<VideoDevice> parse_video_devices(std::string_view text);

// The devices as the page lists them: "native-video:<position>" ids.
Json video_device_list(const std::vector<VideoDevice>& devices);

// Capture cards and cameras, remembered for 30 seconds.
class VideoDeviceList {
public:
    static constexpr std::int64_t kFreshSeconds = 30;
    using FindLauncher = std::function<std::optional<std::filesystem::path>()>;

    VideoDeviceList(const GstProfile& profile, platform::ProcessLauncher& processes,
                    const platform::Environment& environment, const platform::Clock& clock,
                    FindLauncher launcher)
        : profile_(profile),
          processes_(processes),
          environment_(environment),
          launcher_(std::move(launcher)),
          cache_(clock, kFreshSeconds) {}

    Json devices();

private:
    Json read();

    const GstProfile& profile_;
    platform::ProcessLauncher& processes_;
    const platform::Environment& environment_;
    FindLauncher launcher_;
    CachedSlot<Json> cache_;
};

}  // namespace wrenhold::screenshare
