// WrenholdDesktop: the shell runtime in the Qt WebEngine window system.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/desktop/desktop_app_description.hpp"
#include "app/desktop/relaunch.hpp"
#include "app/desktop/start_realm.hpp"
#include "shell/app/app_config.hpp"
#include "shell/runtime/shell_runtime.hpp"
#include "wrenhold/platform/executable_path.hpp"
#include "wrenhold/posix/big_stack_thread.hpp"
#include "wrenhold/posix/posix_services.hpp"
#include "wrenhold/qt/desktop_window_system.hpp"

namespace {

[[noreturn]] void fatal(std::string_view message) {
    std::cerr << message << std::endl;
    std::exit(1);
}

// Runs the program until it exits; everything it made is gone on return.
int run_desktop(int argc, char** argv, bool& restart) {
    using namespace wrenhold;

    // The start-at-login entry starts this program again.
    auto self = platform::current_executable_path();
    posix::PosixServices system(std::string(shell::kProductName),
                                self ? *self : std::filesystem::path("WrenholdDesktop"));
    const platform::Services services = system.services();

    // The fixed configuration is built on its own thread with an 8 MiB stack,
    // joined before going on.
    platform::DesktopApp description;
    if (!posix::run_on_thread_with_stack(8 * 1024 * 1024, [&] {
            description = desktop::desktop_app_description(desktop::development_mode(services.environment),
                                                           services.folders);
            description.entry_page =
                desktop::entry_page_with_start_realm(description.entry_page, services.environment);
        })) {
        fatal(shell::kFatalThreadMessage);
    }

    qt::DesktopWindowSystem window_system(argc, argv, std::move(description));
    // A second launch hands over to the running instance and ends.
    if (window_system.hand_over_to_running_instance()) {
        return 0;
    }

    auto runtime = shell::ShellRuntime::create(services, window_system.windows());
    if (!runtime) {
        fatal(std::string(shell::kFatalRunMessage) + ": " + runtime.error().message);
    }
    if (auto opened = window_system.open(**runtime); !opened) {
        fatal(std::string(shell::kFatalRunMessage) + ": " + opened.error().message);
    }
    int status = window_system.run();
    (*runtime)->wait_idle();
    restart = window_system.restart_requested();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace wrenhold;
    std::signal(SIGPIPE, SIG_IGN);
    // Kept before the window system reads (and may remove) its own options.
    const std::vector<std::string> arguments(argv, argv + argc);

    bool restart = false;
    int status = run_desktop(argc, argv, restart);
    if (restart) {
        auto self = platform::current_executable_path();
        auto program = self ? *self : std::filesystem::path(argv[0]);
        if (auto started = desktop::start_again(program, arguments); !started) {
            std::cerr << "[relaunch] " << started.error().message << std::endl;
        }
    }
    return status;
}
