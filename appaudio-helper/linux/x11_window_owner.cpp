#include "linux/x11_window_owner.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <limits>

namespace wrenhold::appaudio_helper {
namespace {

// Xlib's default handler ends the process on BadWindow; an unknown id is an
// ordinary "not found" here.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::optional<std::uint32_t> x11_window_owner(std::uint64_t window) {
    // X resource ids are 29 bits wide; anything larger is not a window.
    if (window == 0 || window > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return std::nullopt;
    const auto previous_handler = XSetErrorHandler(ignore_x_error);

    std::optional<std::uint32_t> owner;
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
    if (pid_atom != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(display, static_cast<Window>(window), pid_atom, 0, 1, False,
                                              XA_CARDINAL, &type, &format, &count, &remaining, &data);
        if (status == Success && type == XA_CARDINAL && format == 32 && count == 1 && data != nullptr) {
            // Format-32 properties come back as an array of long.
            const unsigned long pid = *reinterpret_cast<const unsigned long*>(data);
            if (pid != 0 && pid <= std::numeric_limits<std::uint32_t>::max()) {
                owner = static_cast<std::uint32_t>(pid);
            }
        }
        if (data != nullptr) XFree(data);
    }
    XSync(display, False);
    XSetErrorHandler(previous_handler);
    XCloseDisplay(display);
    return owner;
}

}  // namespace wrenhold::appaudio_helper
