/*
 * Reads the session kind from environment variables and turns it into a word or a reason. Wayland
 * is tested first, so it wins when DISPLAY is set too.
 */
#include "screenshare/display_session.hpp"

#include "screenshare/text_utils.hpp"

namespace wrenhold::screenshare {

namespace {

// A variable that is set but blank counts as unset.
bool is_set(const std::optional<std::string>& value) { return value && !is_blank(*value); }

}  // namespace

DisplaySession detect_display_session(const platform::Environment& environment) {
    auto type = environment.get("XDG_SESSION_TYPE");
    if ((type && ascii_lower(trim(*type)) == "wayland") || is_set(environment.get("WAYLAND_DISPLAY"))) {
        return DisplaySession::Wayland;
    }
    // The X11 verdict rests on DISPLAY alone: a session type of x11 without it still gives None.
    if (is_set(environment.get("DISPLAY"))) {
        return DisplaySession::X11;
    }
    return DisplaySession::None;
}

std::string session_word(DisplaySession session) {
    switch (session) {
        case DisplaySession::X11:
            return "x11";
        case DisplaySession::Wayland:
            return "wayland";
        case DisplaySession::None:
            break;
    }
    return "none";
}

std::string capture_unavailable_reason(DisplaySession session) {
    switch (session) {
        case DisplaySession::X11:
            return "";
        case DisplaySession::Wayland:
            return "native screen capture is not supported on a Wayland session";
        case DisplaySession::None:
            break;
    }
    return "native screen capture needs an X11 display and DISPLAY is not set";
}

}  // namespace wrenhold::screenshare
