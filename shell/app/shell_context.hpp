#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "shell/state/app_state.hpp"
#include "wrenhold/platform/services.hpp"
#include "wrenhold/platform/window_shell.hpp"

namespace wrenhold::shell {

// The operating-system services a platform backend provides to the core.
using PlatformServices = platform::Services;

// Steps run before the process quits, in registration order. Subsystems that
// own child processes add theirs; each step waits for its work to finish.
class ExitCleanup {
public:
    void add(std::function<void()> step);
    void run() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> steps_;
};

// Everything a command can reach: the state, the window shell and the platform.
struct ShellContext {
    AppState& state;
    platform::WindowShell& windows;
    PlatformServices platform;
    ExitCleanup& exit_cleanup;
    // Test switches read from the environment (such as WRENHOLD_PLATFORM_PROFILE)
    // are honoured only by the command host, never by the desktop program.
    bool honour_test_switches = false;
};

}  // namespace wrenhold::shell
