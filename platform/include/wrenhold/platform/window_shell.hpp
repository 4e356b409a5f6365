#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "wrenhold/core/result.hpp"

namespace wrenhold::platform {

// What the core asks of the window system. Windows are found by label;
// operations on a label with no window report that instead of failing hard.
class WindowShell {
public:
    virtual ~WindowShell() = default;

    // Sends an event to the pages of every window (thread-safe).
    virtual void send_event(const std::string& event, const nlohmann::ordered_json& payload) = 0;

    virtual bool window_exists(const std::string& label) = 0;
    // Show, un-minimize and focus, in that order; errors are ignored.
    virtual void reveal(const std::string& label) = 0;
    virtual void hide(const std::string& label) = 0;
    virtual Status set_fullscreen(const std::string& label, bool fullscreen) = 0;
    virtual bool is_fullscreen(const std::string& label) = 0;

    // Asks the event loop to end the application with this status.
    virtual void request_exit(int status) = 0;
};

}  // namespace wrenhold::platform
