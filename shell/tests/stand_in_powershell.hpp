#pragma once

#include <memory>
#include <optional>
#include <string>

#include "wrenhold/platform/process.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::shell::testing {

// Runs a stand-in shell script wherever "powershell" is asked for, with
// PowerShell's own arguments as $1..$n, and keeps the process it was asked to
// start, so tests check the Windows script texts on this machine.
class StandInPowerShell final : public platform::ProcessLauncher {
public:
    explicit StandInPowerShell(std::string script_body) : body_(std::move(script_body)) {}
    Result<std::unique_ptr<platform::ChildProcess>> spawn(const platform::ProcessSpec& asked_for) override {
        asked = asked_for;
        platform::ProcessSpec real = asked_for;
        real.program = "sh";
        real.args = {"-c", body_, "powershell"};
        real.args.insert(real.args.end(), asked_for.args.begin(), asked_for.args.end());
        return launcher_.spawn(real);
    }
    std::optional<platform::ProcessSpec> asked;

private:
    std::string body_;
    posix::PosixProcessLauncher launcher_;
};

}  // namespace wrenhold::shell::testing
