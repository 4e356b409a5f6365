#pragma once

#include <vector>

#include "screenshare/desktop_sources.hpp"

namespace wrenhold::screenshare {

// The top-level windows of the X server named by DISPLAY that a person can
// pick: the window manager's client list (without one, the root's children),
// viewable, not transient for another window, with a title.
std::vector<WindowSource> x11_top_level_windows();

}  // namespace wrenhold::screenshare
