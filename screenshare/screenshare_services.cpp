/*
 * Builds the one set of probe, lookup and cache objects that the screen-share commands share, and
 * wires them together by reference.
 */
#include "screenshare/screenshare_services.hpp"

namespace wrenhold::screenshare {

namespace {

// A probe that was handed in is moved out of `deps`, so this may run only once per construction;
// the same goes for the desktop lookup.
std::unique_ptr<ElementProbe> default_probe(ScreenshareDeps& deps) {
    if (deps.probe) return std::move(deps.probe);
    return std::make_unique<InspectToolProbe>(deps.profile, deps.processes, deps.environment);
}

std::unique_ptr<DesktopLookup> default_desktop(ScreenshareDeps& deps) {
    if (deps.desktop) return std::move(deps.desktop);
    return native_desktop(deps.profile, deps.processes);
}

}  // namespace

// Members are built in the order of their declaration. The probe and the desktop lookup must stay
// ahead of the objects that take them by reference.
ScreenshareServices::ScreenshareServices(ScreenshareDeps deps)
    : profile_(deps.profile),
      environment_(deps.environment),
      folders_(deps.folders),
      probe_(default_probe(deps)),
      desktop_(default_desktop(deps)),
      encoders_(profile_, *probe_, deps.clock),
      support_(profile_, environment_, folders_, *probe_, encoders_, deps.clock),
      audio_devices_(profile_, deps.processes, environment_, deps.clock),
      pipeline_(profile_, environment_, encoders_, audio_devices_, *desktop_) {}

// Searched anew on each call; nothing is remembered here.
std::optional<std::filesystem::path> ScreenshareServices::launcher() const {
    return find_launcher(profile_, environment_, folders_);
}

ChildEnvironment ScreenshareServices::child_environment_for(const std::filesystem::path& launcher) const {
    return child_environment(profile_, launcher, environment_);
}

}  // namespace wrenhold::screenshare
