#pragma once

#include <string>

#include "screenshare/desktop_lookup.hpp"
#include "wrenhold/platform/process.hpp"

namespace wrenhold::screenshare {

// The PowerShell invocation every script of the Windows backend uses.
platform::ProcessSpec powershell_spec(std::string script);

// The window-to-process script for one window handle.
std::string window_process_script(std::uint64_t window);

// A window process id from the script's output: an unsigned 32-bit number, not 0.
std::optional<std::uint32_t> parse_window_process(const platform::CompletedProcess& done);

// The Windows desktop, asked through PowerShell. Monitors are addressed by
// index through the capture element itself, so none are listed here.
class PowerShellDesktop final : public DesktopLookup {
public:
    explicit PowerShellDesktop(platform::ProcessLauncher& processes) : processes_(processes) {}
    std::optional<std::uint32_t> window_process(std::uint64_t window) override;
    std::vector<MonitorRect> monitors() override { return {}; }

private:
    platform::ProcessLauncher& processes_;
};

}  // namespace wrenhold::screenshare
