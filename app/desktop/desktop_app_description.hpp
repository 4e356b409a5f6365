#pragma once

#include <filesystem>

#include "wrenhold/platform/desktop_app.hpp"
#include "wrenhold/platform/system.hpp"

namespace wrenhold::desktop {

// Development mode loads pages from the Vite dev server instead of the
// embedded build: configure with -DWRENHOLD_DEV_SERVER=ON or run with
// WRENHOLD_DEV_SERVER=1.
bool development_mode(const platform::Environment& environment);

// The shell as the window system shows it: names, the main window, the tray,
// the bridge script and the embedded pages.
platform::DesktopApp desktop_app_description(bool development, const platform::KnownFolders& folders);

}  // namespace wrenhold::desktop
