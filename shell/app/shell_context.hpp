#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "shell/state/app_state.hpp"
#include "wrenhold/platform/process.hpp"
#include "wrenhold/platform/process_list.hpp"
#include "wrenhold/platform/system.hpp"
#include "wrenhold/platform/window_shell.hpp"

namespace wrenhold::shell {

// The operating-system services a platform backend provides to the core.
struct PlatformServices {
    platform::ProcessLauncher& processes;
    platform::KnownFolders& folders;
    platform::StartupRegistration& startup;
    platform::LinkOpener& links;
    platform::Environment& environment;
    platform::Clock& clock;
    // The running processes; null where a platform has none (test harnesses).
    platform::ProcessList* process_list = nullptr;
};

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
