#pragma once

#include <string>

#include "wrenhold/platform/system.hpp"

namespace wrenhold::screenshare {

// The kind of graphical session this process runs in, as its environment tells.
enum class DisplaySession { X11, Wayland, None };

DisplaySession detect_display_session(const platform::Environment& environment);
std::string session_word(DisplaySession session);

// Why screen capture cannot work in this session, or empty when it can.
// ximagesrc only sees a black frame of native Wayland windows, so a Wayland
// session counts as unsupported even when XWayland provides a DISPLAY.
std::string capture_unavailable_reason(DisplaySession session);

}  // namespace wrenhold::screenshare
