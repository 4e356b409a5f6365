// wrenhold-host: the desktop shell's command table without windows.
// One JSON object per line on stdin, one per line on stdout; see README.
#include <iostream>

#include "shell/app/app_config.hpp"
#include "shell/runtime/shell_runtime.hpp"
#include "tools/host/command_host.hpp"
#include "tools/host/host_system.hpp"

int main() {
    using namespace wrenhold;
    auto system = tools::create_host_system();

    tools::CommandHost host(std::cout);
    headless::HeadlessWindowShell windows(
        [&host](const std::string& event, const nlohmann::ordered_json& payload) {
            host.send_event(event, payload);
        });

    shell::ShellRuntime::Options options;
    options.honour_test_switches = true;
    auto runtime = shell::ShellRuntime::create(system->services(), windows, options);
    if (!runtime) {
        std::cerr << shell::kFatalRunMessage << ": " << runtime.error().message << '\n';
        return 1;
    }
    return host.run(std::cin, **runtime, windows);
}
