#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "wrenhold/platform/window_shell.hpp"

namespace wrenhold::headless {

// A window shell with no real windows: events go to a callback, and windows
// the core opens are only remembered by label (the main window never exists).
// Used by the command host and by tests of whole subsystems.
class HeadlessWindowShell final : public platform::WindowShell {
public:
    using WindowRequest = platform::WindowRequest;
    using EventSink = std::function<void(const std::string& event, const nlohmann::ordered_json& payload)>;

    explicit HeadlessWindowShell(EventSink sink) : sink_(std::move(sink)) {}

    void send_event(const std::string& event, const nlohmann::ordered_json& payload) override {
        sink_(event, payload);
    }
    // Events for one window reach the callback only while that window is open.
    void send_event_to(const std::string& label, const std::string& event,
                       const nlohmann::ordered_json& payload) override {
        if (window_exists(label)) {
            sink_(event, payload);
        }
    }
    Status open_window(const WindowRequest& request) override {
        std::lock_guard lock(mutex_);
        if (!open_.insert(request.window.label).second) {
            return fail("a window labelled " + request.window.label + " already exists");
        }
        return Ok{};
    }
    void close_window(const std::string& label) override {
        std::lock_guard lock(mutex_);
        open_.erase(label);
    }
    bool window_exists(const std::string& label) override {
        std::lock_guard lock(mutex_);
        return open_.contains(label);
    }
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
    // There is no program to start again here: a restart only ends the run.
    void request_restart() override {
        std::lock_guard lock(mutex_);
        exit_status_ = 0;
        restart_ = true;
    }
    bool restart_requested() const {
        std::lock_guard lock(mutex_);
        return restart_;
    }

private:
    EventSink sink_;
    mutable std::mutex mutex_;
    std::optional<int> exit_status_;
    bool restart_ = false;
    std::set<std::string> open_;
};

}  // namespace wrenhold::headless
