#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screenshare/gst_profile.hpp"
#include "screenshare/result_cache.hpp"
#include "wrenhold/platform/process.hpp"

namespace wrenhold::screenshare {

// One audio input as the device monitor describes it.
struct AudioDevice {
    std::string name;
    std::string device_class;
    std::string id;  // what the audio source element's "device" property takes
    std::string api;
    std::string actual_name;
    std::string description;
    bool loopback = false;
    bool operator==(const AudioDevice&) const = default;
};

// The usable audio sources in the device monitor's output, in output order.
std::vector<AudioDevice> parse_audio_devices(const GstProfile& profile, std::string_view text);

// How well a device matches the label the page gave; 0 is no match.
int audio_device_score(const AudioDevice& device, std::string_view label);

// The best match for the label; ties go to the later device.
std::optional<AudioDevice> match_audio_device(const std::vector<AudioDevice>& devices,
                                              std::string_view label);

// The device monitor's audio sources, remembered for 15 seconds.
class AudioDeviceList {
public:
    static constexpr std::int64_t kFreshSeconds = 15;

    AudioDeviceList(const GstProfile& profile, platform::ProcessLauncher& processes,
                    const platform::Environment& environment, const platform::Clock& clock)
        : profile_(profile), processes_(processes), environment_(environment), cache_(clock, kFreshSeconds) {}

    std::vector<AudioDevice> devices(const std::filesystem::path& launcher);

private:
    std::vector<AudioDevice> read(const std::filesystem::path& launcher);

    const GstProfile& profile_;
    platform::ProcessLauncher& processes_;
    const platform::Environment& environment_;
    CachedSlot<std::vector<AudioDevice>> cache_;
};

}  // namespace wrenhold::screenshare
