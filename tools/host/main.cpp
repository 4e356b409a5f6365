// wrenhold-host: the desktop shell's command table without windows.
// One JSON object per line on stdin, one per line on stdout; see README.
#include <csignal>
#include <filesystem>
#include <iostream>

#include "shell/app/app_config.hpp"
#include "shell/runtime/shell_runtime.hpp"
#include "tools/host/command_host.hpp"
#include "wrenhold/platform/executable_path.hpp"
#include "wrenhold/posix/posix_services.hpp"

namespace {

// The start-at-login entry starts the desktop program, which sits beside the host.
std::filesystem::path desktop_executable() {
    auto self = wrenhold::platform::current_executable_path();
    return self ? self->parent_path() / "WrenholdDesktop" : std::filesystem::path("WrenholdDesktop");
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
    posix::PosixServices system(std::string(shell::kProductName), desktop_executable());

    shell::ShellRuntime::Options options;
    options.honour_test_switches = true;
    auto runtime = shell::ShellRuntime::create(system.services(), windows, options);
    if (!runtime) {
        std::cerr << shell::kFatalRunMessage << ": " << runtime.error().message << '\n';
        return 1;
    }
    return host.run(std::cin, **runtime, windows);
}
