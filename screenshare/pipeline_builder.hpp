#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "screenshare/audio_devices.hpp"
#include "screenshare/desktop_lookup.hpp"
#include "screenshare/encoder_list.hpp"
#include "screenshare/gst_profile.hpp"
#include "screenshare/publisher_options.hpp"
#include "wrenhold/core/result.hpp"

namespace wrenhold::screenshare {

using Arguments = std::vector<std::string>;

// The environment variable that hands the WHIP endpoint to our whipsink.
inline constexpr const char* kWhipEndpointVariable = "WRENHOLD_WHIP_ENDPOINT";

// What starting the launcher takes: its arguments, and variables for its
// environment only (the endpoint, where the profile keeps it off the
// command line).
struct LaunchPlan {
    Arguments arguments;
    std::map<std::string, std::string> environment;
};

// Turns the page's publisher options into the launcher's argument list, or
// into the one message that says why it cannot.
class PipelineBuilder {
public:
    PipelineBuilder(const GstProfile& profile, const platform::Environment& environment,
                    EncoderList& encoders, AudioDeviceList& audio_devices, DesktopLookup& desktop)
        : profile_(profile),
          environment_(environment),
          encoders_(encoders),
          audio_devices_(audio_devices),
          desktop_(desktop) {}

    Result<Arguments> build(const std::filesystem::path& launcher, const Json& options);
    Result<LaunchPlan> plan(const std::filesystem::path& launcher, const Json& options);

private:
    struct Source {
        Arguments arguments;
        std::optional<std::uint32_t> window_process;
    };
    Result<Source> source_segment(const std::string& mode, const Json& options);
    Result<Arguments> monitor_source(const Json& options);
    Result<Source> window_source(const Json& options);
    Result<Arguments> device_source(const Json& options);
    Arguments encoder_segment(const std::string& encoder, const VideoSettings& video) const;
    Arguments audio_segment(const std::filesystem::path& launcher, const std::string& mode,
                            const Json& options, const Source& source);

    const GstProfile& profile_;
    const platform::Environment& environment_;
    EncoderList& encoders_;
    AudioDeviceList& audio_devices_;
    DesktopLookup& desktop_;
};

// The capture mode: "captureMode" when it is a string; without one, a
// "window:" source id means window capture (not the first monitor), and
// anything else monitor capture.
std::string capture_mode(const Json& options);

// The monitor index a monitor-mode share names: "monitorIndex", else the
// number in a "screen:<index>:..." source id, else 0.
std::int64_t monitor_index(const Json& options);

// The window handle of a "window:<handle>:..." source id, when usable.
std::optional<std::uint64_t> window_handle(const Json& options);

// The arguments with the endpoint (and with it the stream key) masked, for
// status lines and logs.
std::string masked_arguments(const Arguments& arguments);

}  // namespace wrenhold::screenshare
