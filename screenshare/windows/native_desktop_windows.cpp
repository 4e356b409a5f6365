// The Windows side of the desktop lookups: picked by CMake, not by #ifdef.
// Monitors, windows and their owners come from the PowerShell scripts.
#include "screenshare/desktop_sources.hpp"
#include "screenshare/powershell_desktop.hpp"
#include "screenshare/screenshare_services.hpp"
#include "screenshare/stale_publishers.hpp"

namespace wrenhold::screenshare {

std::unique_ptr<DesktopLookup> native_desktop(const GstProfile& /*profile*/,
                                              platform::ProcessLauncher& processes) {
    return std::make_unique<PowerShellDesktop>(processes);
}

// The Windows source listing runs its own script and never asks for these.
std::vector<WindowSource> native_top_level_windows() { return {}; }

namespace {

// A Windows build only ever runs the Windows profile, whose clean-up is the
// script; there is no /proc to walk.
class NoProcCleanup final : public StalePublisherCleanup {
public:
    void run(const std::set<int>& /*keep*/) override {}
};

}  // namespace

std::unique_ptr<StalePublisherCleanup> proc_stale_cleanup(const GstProfile& /*profile*/,
                                                          std::string /*marker_value*/) {
    return std::make_unique<NoProcCleanup>();
}

}  // namespace wrenhold::screenshare
