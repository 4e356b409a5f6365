/*
 * Builds the POSIX backend of the host: a thin owner of PosixServices, set up with the product
 * name and the path of the desktop program.
 */
#include <csignal>
#include <filesystem>

#include "shell/app/app_config.hpp"
#include "tools/host/host_system.hpp"
#include "wrenhold/platform/executable_path.hpp"
#include "wrenhold/posix/posix_services.hpp"

namespace wrenhold::tools {
namespace {

// The start-at-login entry starts the desktop program, which sits beside the host.
std::filesystem::path desktop_executable() {
    auto self = platform::current_executable_path();
    // If the host's own path cannot be found, the bare program name is used, without a directory.
    return self ? self->parent_path() / "WrenholdDesktop" : std::filesystem::path("WrenholdDesktop");
}

class PosixHostSystem final : public HostSystem {
public:
    PosixHostSystem() : system_(std::string(shell::kProductName), desktop_executable()) {}
    platform::Services services() override { return system_.services(); }

private:
    posix::PosixServices system_;
};

}  // namespace

std::unique_ptr<HostSystem> create_host_system() {
    // A write to a closed pipe now fails with EPIPE; the setting holds for the whole process.
    std::signal(SIGPIPE, SIG_IGN);
    return std::make_unique<PosixHostSystem>();
}

}  // namespace wrenhold::tools
