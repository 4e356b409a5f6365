#pragma once

#include <memory>

#include "screenshare/audio_devices.hpp"
#include "screenshare/desktop_lookup.hpp"
#include "screenshare/element_probe.hpp"
#include "screenshare/encoder_list.hpp"
#include "screenshare/gst_profile.hpp"
#include "screenshare/launcher_lookup.hpp"
#include "screenshare/pipeline_builder.hpp"
#include "screenshare/support_report.hpp"

namespace wrenhold::screenshare {

// The platform pieces the native publisher runs on; tests put fakes here.
struct ScreenshareDeps {
    const GstProfile& profile;
    platform::ProcessLauncher& processes;
    const platform::Environment& environment;
    const platform::Clock& clock;
    SearchFolders folders;
    std::unique_ptr<ElementProbe> probe;     // null: gst-inspect
    std::unique_ptr<DesktopLookup> desktop;  // null: the profile's own
};

// The process-wide state of native screen share: its caches and the objects
// that share them. One instance serves every screen-share command.
class ScreenshareServices {
public:
    explicit ScreenshareServices(ScreenshareDeps deps);

    const GstProfile& profile() const { return profile_; }
    std::optional<std::filesystem::path> launcher() const;
    ChildEnvironment child_environment_for(const std::filesystem::path& launcher) const;

    SupportReporter& support() { return support_; }
    EncoderList& encoders() { return encoders_; }
    AudioDeviceList& audio_devices() { return audio_devices_; }
    PipelineBuilder& pipeline() { return pipeline_; }
    DesktopLookup& desktop() { return *desktop_; }

private:
    const GstProfile& profile_;
    const platform::Environment& environment_;
    SearchFolders folders_;
    std::unique_ptr<ElementProbe> probe_;
    std::unique_ptr<DesktopLookup> desktop_;
    EncoderList encoders_;
    SupportReporter support_;
    AudioDeviceList audio_devices_;
    PipelineBuilder pipeline_;
};

// The desktop lookups of the profile's platform.
std::unique_ptr<DesktopLookup> native_desktop(const GstProfile& profile,
                                              platform::ProcessLauncher& processes);

}  // namespace wrenhold::screenshare
