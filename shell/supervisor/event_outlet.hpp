#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <shared_mutex>
#include <string>

#include "wrenhold/platform/window_shell.hpp"

namespace wrenhold::shell {

// A child's threads' only way to the window shell and the shared state.
// Those threads may outlive the shell (a reader blocks for as long as any
// process holds its pipe), so they must never reach objects that are
// destroyed at exit: once closed, the outlet runs nothing, and close() waits
// for any work already inside it.
class EventOutlet {
public:
    explicit EventOutlet(platform::WindowShell& windows) : windows_(&windows) {}

    // Runs work(windows) unless closed; returns whether it ran.
    template <class Work>
    bool run(Work&& work) {
        std::shared_lock lock(mutex_);
        if (closed_) {
            return false;
        }
        work(*windows_);
        return true;
    }

    bool send(const std::string& event, const nlohmann::ordered_json& payload) {
        return run([&](platform::WindowShell& windows) { windows.send_event(event, payload); });
    }

    bool is_open() const {
        std::shared_lock lock(mutex_);
        return !closed_;
    }

    void close() {
        std::unique_lock lock(mutex_);
        closed_ = true;
    }

private:
    mutable std::shared_mutex mutex_;
    bool closed_ = false;
    platform::WindowShell* windows_;
};

}  // namespace wrenhold::shell
