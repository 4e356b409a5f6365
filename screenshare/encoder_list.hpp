#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "screenshare/element_probe.hpp"
#include "screenshare/gst_profile.hpp"
#include "screenshare/result_cache.hpp"

namespace wrenhold::screenshare {

// The usable H.264 encoders of a launcher, in the profile's preference order,
// remembered per launcher for a minute.
class EncoderList {
public:
    static constexpr std::int64_t kFreshSeconds = 60;

    EncoderList(const GstProfile& profile, ElementProbe& probe, const platform::Clock& clock)
        : profile_(profile), probe_(probe), cache_(clock, kFreshSeconds) {}

    std::vector<std::string> encoders(const std::filesystem::path& launcher);

private:
    const GstProfile& profile_;
    ElementProbe& probe_;
    CachedMap<std::string, std::vector<std::string>> cache_;
};

}  // namespace wrenhold::screenshare
