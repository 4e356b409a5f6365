#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "screenshare/gst_profile.hpp"
#include "wrenhold/platform/process.hpp"

namespace wrenhold::screenshare {

// Every launcher we start carries this variable, so that a later run can
// tell our leftovers from another program's GStreamer.
inline constexpr const char* kPublisherMarkerVariable = "WRENHOLD_PUBLISHER_MARKER";
inline constexpr const char* kPublisherMarkerValue = "wrenhold-lantern";

// Ends launchers left over from earlier runs (a shell that was killed).
class StalePublisherCleanup {
public:
    virtual ~StalePublisherCleanup() = default;
    // Returns once the cleanup has finished; `keep` are our live launchers.
    virtual void run(const std::set<int>& keep) = 0;
};

// What /proc tells about one process.
struct ProcessSnapshot {
    int pid = 0;
    unsigned uid = 0;
    std::string name;                      // /proc/<pid>/comm
    std::vector<std::string> command;      // /proc/<pid>/cmdline
    std::vector<std::string> environment;  // /proc/<pid>/environ, "NAME=value"
};

// A launcher of ours: same user, launcher name, our marker, a WHIP sink.
bool is_stale_launcher(const ProcessSnapshot& process, unsigned own_uid, const GstProfile& profile,
                       const std::string& marker_value);

// The Windows cleanup script; `service_host` (may be empty) also marks ours.
std::string stale_publisher_script(const std::string& service_host);

// Ends our launchers found in /proc (Linux).
std::unique_ptr<StalePublisherCleanup> proc_stale_cleanup(const GstProfile& profile,
                                                          std::string marker_value);

// The platform's cleanup for the profile. `marker_value` is what our
// launchers carry in kPublisherMarkerVariable.
std::unique_ptr<StalePublisherCleanup> stale_publisher_cleanup(const GstProfile& profile,
                                                               platform::ProcessLauncher& processes,
                                                               std::string marker_value);

}  // namespace wrenhold::screenshare
