#include "screenshare/linux/x11_desktop.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace wrenhold::screenshare {

namespace {

// Xlib keeps process-wide state; callers on worker threads take turns.
std::mutex& xlib_mutex() {
    static std::mutex mutex;
    return mutex;
}

struct XcbDisconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
struct XlibClose {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

std::vector<MonitorRect> whole_screen(Display* display) {
    int screen = DefaultScreen(display);
    return {MonitorRect{0, 0, static_cast<std::uint32_t>(DisplayWidth(display, screen)),
                        static_cast<std::uint32_t>(DisplayHeight(display, screen)), true}};
}

}  // namespace

std::optional<std::uint32_t> X11Desktop::window_process(std::uint64_t window) {
    if (window > 0xFFFFFFFFULL) return std::nullopt;
    // xcb returns errors with each reply instead of calling a process-wide
    // handler, so a window that closed meanwhile cannot end the shell.
    std::unique_ptr<xcb_connection_t, XcbDisconnect> connection(xcb_connect(nullptr, nullptr));
    if (!connection || xcb_connection_has_error(connection.get())) return std::nullopt;

    const char* name = "_NET_WM_PID";
    auto atom_cookie =
        xcb_intern_atom(connection.get(), 1, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection.get(), atom_cookie, nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) return std::nullopt;

    auto cookie = xcb_get_property(connection.get(), 0, static_cast<xcb_window_t>(window), atom->atom,
                                   XCB_ATOM_CARDINAL, 0, 1);
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection.get(), cookie, &error), &std::free);
    std::free(error);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    std::uint32_t pid = 0;
    std::memcpy(&pid, xcb_get_property_value(reply.get()), sizeof pid);
    if (pid == 0) return std::nullopt;
    return pid;
}

std::vector<MonitorRect> X11Desktop::monitors() {
    std::lock_guard lock(xlib_mutex());
    std::unique_ptr<Display, XlibClose> display(XOpenDisplay(nullptr));
    if (!display) return {};
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    // RRGetMonitors needs RandR 1.5; asking an older server would be a
    // protocol error, which Xlib answers by ending the process.
    if (!XRRQueryExtension(display.get(), &event_base, &error_base) ||
        !XRRQueryVersion(display.get(), &major, &minor) || major < 1 || (major == 1 && minor < 5)) {
        return whole_screen(display.get());
    }
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(display.get(), DefaultRootWindow(display.get()), True, &count);
    std::vector<MonitorRect> out;
    for (int i = 0; info != nullptr && i < count; ++i) {
        out.push_back({info[i].x, info[i].y, static_cast<std::uint32_t>(info[i].width),
                       static_cast<std::uint32_t>(info[i].height), info[i].primary != 0});
    }
    if (info != nullptr) XRRFreeMonitors(info);
    if (out.empty()) return whole_screen(display.get());
    // Without a primary output set (Xvfb, many bare setups) the first monitor
    // is where new windows appear, so it is the primary one for a person.
    bool any_primary = false;
    for (const auto& monitor : out) any_primary = any_primary || monitor.primary;
    if (!any_primary) out.front().primary = true;
    return out;
}

}  // namespace wrenhold::screenshare
