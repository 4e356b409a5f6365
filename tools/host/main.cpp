// wrenhold-host: the desktop shell's command table without windows.
// One JSON object per line on stdin, one per line on stdout; see README.
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iostream>

#include "shell/app/app_config.hpp"
#include "shell/app/setup.hpp"
#include "shell/commands/app_commands.hpp"
#include "tools/host/command_host.hpp"
#include "wrenhold/posix/posix_process.hpp"
#include "wrenhold/posix/proc_process_list.hpp"
#include "wrenhold/posix/process_environment.hpp"
#include "wrenhold/posix/system_clock.hpp"
#include "wrenhold/posix/xdg_autostart.hpp"
#include "wrenhold/posix/xdg_folders.hpp"
#include "wrenhold/posix/xdg_link_opener.hpp"

namespace {

// The start-at-login entry starts the desktop program, which sits beside the host.
std::string desktop_executable() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path("WrenholdDesktop") : self.parent_path() / "WrenholdDesktop")
        .string();
}

}  // namespace

int main() {
    using namespace wrenhold;
    // A reader that goes away must be a failed write, not a dead host.
    std::signal(SIGPIPE, SIG_IGN);

    tools::CommandHost host(std::cout);
    headless::HeadlessWindowShell windows(
        [&host](const std::string& event, const nlohmann::ordered_json& payload) {
            host.send_event(event, payload);
        });

    posix::ProcessEnvironment environment;
    posix::SystemClock clock;
    posix::PosixProcessLauncher processes;
    posix::XdgKnownFolders folders(environment);
    posix::XdgAutostart startup(folders, std::string(shell::kProductName), desktop_executable());
    posix::XdgLinkOpener links(processes);
    posix::ProcProcessList process_list;

    auto state = shell::create_app_state(folders, clock);
    if (!state) {
        std::cerr << shell::kFatalRunMessage << ": " << state.error().message << '\n';
        return 1;
    }
    shell::ExitCleanup cleanup;
    shell::ShellContext context{**state,
                                windows,
                                {processes, folders, startup, links, environment, clock, &process_list},
                                cleanup,
                                true};
    shell::CommandTable table = shell::build_command_table(context);
    shell::ThreadPool workers;
    return host.run(std::cin, table, workers, cleanup, windows);
}
