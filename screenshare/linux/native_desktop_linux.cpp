/*
 * Picks the desktop lookup at run time by profile kind, so a Linux build given the Windows profile
 * uses the PowerShell lookup. The window list takes no profile and comes from X11 either way.
 */
#include "screenshare/linux/x11_desktop.hpp"
#include "screenshare/linux/x11_windows.hpp"
#include "screenshare/powershell_desktop.hpp"
#include "screenshare/screenshare_services.hpp"

namespace wrenhold::screenshare {

std::unique_ptr<DesktopLookup> native_desktop(const GstProfile& profile,
                                              platform::ProcessLauncher& processes) {
    if (profile.kind == ProfileKind::Windows) {
        return std::make_unique<PowerShellDesktop>(processes);
    }
    return std::make_unique<X11Desktop>();
}

std::vector<WindowSource> native_top_level_windows() { return x11_top_level_windows(); }

}  // namespace wrenhold::screenshare
