#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <filesystem>

#include "shell/app/app_config.hpp"
#include "tools/host/host_system.hpp"
#include "wrenhold/platform/executable_path.hpp"
#include "wrenhold/win32/win32_services.hpp"

namespace wrenhold::tools {
namespace {

// The start-at-login entry starts the desktop program, which sits beside the host.
std::filesystem::path desktop_executable() {
    auto self = platform::current_executable_path();
    return self ? self->parent_path() / "WrenholdDesktop.exe" : std::filesystem::path("WrenholdDesktop.exe");
}

class WindowsHostSystem final : public HostSystem {
public:
    WindowsHostSystem() : system_(std::string(shell::kProductName), desktop_executable()) {}
    platform::Services services() override { return system_.services(); }

private:
    win32::Win32Services system_;
};

}  // namespace

std::unique_ptr<HostSystem> create_host_system() {
    // Text mode would write "\r\n" and read "\r": the lines must be the same bytes as on Linux.
    (void)::_setmode(::_fileno(stdin), _O_BINARY);
    (void)::_setmode(::_fileno(stdout), _O_BINARY);
    return std::make_unique<WindowsHostSystem>();
}

}  // namespace wrenhold::tools
