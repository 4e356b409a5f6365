#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/app/shell_context.hpp"
#include "shell/commands/command_table.hpp"
#include "shell/commands/thread_pool.hpp"
#include "wrenhold/core/result.hpp"
#include "wrenhold/platform/desktop_app.hpp"
#include "wrenhold/platform/services.hpp"
#include "wrenhold/platform/window_shell.hpp"

namespace wrenhold::shell {

// The shell as both programs run it: the settings and AppState, the exit
// clean-up, the one command table and the workers for its slow commands.
// The desktop program and the command host create it from their platform
// services and a window shell, and hand it every call.
class ShellRuntime final : public platform::AppDelegate {
public:
    struct Options {
        // Test switches from the environment; only the command host honours them.
        bool honour_test_switches = false;
        unsigned worker_threads = 4;
    };

    // The setup step: finds and loads the settings and creates AppState.
    // Fails only when the per-user folder cannot be determined.
    static Result<std::unique_ptr<ShellRuntime>> create(platform::Services platform,
                                                        platform::WindowShell& windows, Options options);
    static Result<std::unique_ptr<ShellRuntime>> create(platform::Services platform,
                                                        platform::WindowShell& windows) {
        return create(platform, windows, Options{});
    }

    ShellRuntime(const ShellRuntime&) = delete;
    ShellRuntime& operator=(const ShellRuntime&) = delete;
    // Lets worker commands still running finish first.
    ~ShellRuntime() override;

    // Runs one call; sink gets its one answer, possibly later on a worker thread.
    void dispatch(const std::string& command, const Json& args, Responder::Sink sink) const;

    // Stops what must not outlive the program (publishers, then the stale-publisher clean-up).
    void run_exit_cleanup() const { cleanup_.run(); }
    // Returns once every worker command posted so far has finished.
    void wait_idle() { workers_.wait_idle(); }

    AppState& state() { return *state_; }
    ExitCleanup& exit_cleanup() { return cleanup_; }
    const CommandTable& commands() const { return table_; }

    // platform::AppDelegate: what the window system hands on.
    void page_call(const std::string& command, const std::string& args_json, CallReply reply) override;
    bool main_window_closes_to_tray() override;
    void main_window_closing() override;
    void tray_item_chosen(const std::string& item_id) override;
    void quit_requested() override;
    void new_window_link(const std::string& url) override;
    void second_launch() override;

private:
    ShellRuntime(std::unique_ptr<AppState> state, platform::Services platform, platform::WindowShell& windows,
                 Options options);

    std::unique_ptr<AppState> state_;
    ExitCleanup cleanup_;
    ShellContext context_;
    CommandTable table_;
    // Last, so that its threads end before anything they reach goes away.
    mutable ThreadPool workers_;
};

}  // namespace wrenhold::shell
