#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "wrenhold/core/result.hpp"
#include "wrenhold/platform/desktop_app.hpp"

namespace wrenhold::platform {

// How much of the shell the pages of a window reach.
enum class PageAccess {
    None,        // outside pages (sign-in and passkey windows): no script of ours, no command
    EventsOnly,  // our own console pages: they may listen to the events sent to their window
    Bridge,      // the main and wizard windows: `window.electron` and every command
};

enum class PageLoadStage { Started, Finished };

// A navigation a page attempts, as the backend's URL parser reads it.
struct NavigationTarget {
    std::string url;
    // The host in ASCII (IDNA) form without user-info or port; empty when the
    // URL has none (data:, about:blank).
    std::string host;
    bool main_frame = true;
};

// A window the core asks for, in addition to the main window.
struct WindowRequest {
    WindowSpec window;
    std::string url;  // absolute: the asset origin, http(s) or a data: page
    PageAccess access = PageAccess::None;
    // The page's background before it paints, as 0xRRGGBB, fully opaque.
    std::optional<std::uint32_t> background;
    // Scripts run at document creation in the top-level document, after the
    // bridge; only windows with the bridge run them.
    std::vector<std::string> page_scripts;
    // Asked before every navigation of the window's pages, subframes
    // included; false cancels it. Unset: everything may load.
    std::function<bool(const NavigationTarget&)> allow_navigation;
    // Told when a page starts and finishes loading; may answer a script to
    // run in that page (empty: none).
    std::function<std::string(const std::string& url, PageLoadStage stage)> on_page_load;
};

// What the core asks of the window system. Windows are found by label;
// operations on a label with no window report that instead of failing hard.
class WindowShell {
public:
    virtual ~WindowShell() = default;

    // Sends an event to the pages of every window (thread-safe).
    virtual void send_event(const std::string& event, const nlohmann::ordered_json& payload) = 0;

    // Sends an event only to the pages of the window with this label, if it exists.
    virtual void send_event_to(const std::string& label, const std::string& event,
                               const nlohmann::ordered_json& payload) = 0;

    // Creates the window and shows it; fails with the system's error text.
    // A label that already has a window fails too: callers reveal that one.
    virtual Status open_window(const WindowRequest& request) = 0;
    // Closes the window if there is one.
    virtual void close_window(const std::string& label) = 0;

    virtual bool window_exists(const std::string& label) = 0;
    // Show, un-minimize and focus, in that order; errors are ignored.
    virtual void reveal(const std::string& label) = 0;
    virtual void hide(const std::string& label) = 0;
    virtual Status set_fullscreen(const std::string& label, bool fullscreen) = 0;
    virtual bool is_fullscreen(const std::string& label) = 0;

    // Asks the event loop to end the application with this status.
    virtual void request_exit(int status) = 0;
    // Asks the event loop to end the application and, once this process has
    // let go of its windows and single-instance guard, start the program
    // again with the same arguments (thread-safe).
    virtual void request_restart() = 0;
};

}  // namespace wrenhold::platform
