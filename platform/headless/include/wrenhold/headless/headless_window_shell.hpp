#pragma once

#include <functional>
#include <mutex>
#include <optional>

#include "wrenhold/platform/window_shell.hpp"

namespace wrenhold::headless {

// A window shell with no windows: events go to a callback, window operations
// find no window. Used by the command host and by tests of whole subsystems.
class HeadlessWindowShell final : public platform::WindowShell {
public:
    using EventSink = std::function<void(const std::string& event, const nlohmann::ordered_json& payload)>;

    explicit HeadlessWindowShell(EventSink sink) : sink_(std::move(sink)) {}

    void send_event(const std::string& event, const nlohmann::ordered_json& payload) override {
        sink_(event, payload);
    }
    bool window_exists(const std::string&) override { return false; }
    void reveal(const std::string&) override {}
    void hide(const std::string&) override {}
    Status set_fullscreen(const std::string&, bool) override { return fail("no main window"); }
    bool is_fullscreen(const std::string&) override { return false; }

    void request_exit(int status) override {
        std::lock_guard lock(mutex_);
        exit_status_ = status;
    }
    std::optional<int> exit_requested() const {
        std::lock_guard lock(mutex_);
        return exit_status_;
    }

private:
    EventSink sink_;
    mutable std::mutex mutex_;
    std::optional<int> exit_status_;
};

}  // namespace wrenhold::headless
