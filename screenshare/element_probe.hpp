#pragma once

#include <filesystem>
#include <string>

#include "screenshare/gst_profile.hpp"
#include "wrenhold/platform/process.hpp"
#include "wrenhold/platform/system.hpp"

namespace wrenhold::screenshare {

// Tells whether one GStreamer element is installed and loadable.
class ElementProbe {
public:
    virtual ~ElementProbe() = default;
    virtual bool has_element(const std::filesystem::path& launcher, const std::string& element) = 0;
};

// Asks gst-inspect: exit code 0 means present; anything else, or a tool
// that cannot start, means absent.
class InspectToolProbe final : public ElementProbe {
public:
    InspectToolProbe(const GstProfile& profile, platform::ProcessLauncher& processes,
                     const platform::Environment& environment)
        : profile_(profile), processes_(processes), environment_(environment) {}

    bool has_element(const std::filesystem::path& launcher, const std::string& element) override;

    // The tool beside the launcher, else its bare name for the search path.
    std::string inspect_program(const std::filesystem::path& launcher) const;

private:
    const GstProfile& profile_;
    platform::ProcessLauncher& processes_;
    const platform::Environment& environment_;
};

}  // namespace wrenhold::screenshare
