#pragma once

#include <filesystem>
#include <string>

#include "wrenhold/platform/services.hpp"
#include "wrenhold/posix/posix_process.hpp"
#include "wrenhold/posix/proc_process_list.hpp"
#include "wrenhold/posix/proc_process_tree_memory.hpp"
#include "wrenhold/posix/process_environment.hpp"
#include "wrenhold/posix/system_clock.hpp"
#include "wrenhold/posix/xdg_autostart.hpp"
#include "wrenhold/posix/xdg_folders.hpp"
#include "wrenhold/posix/xdg_link_opener.hpp"

namespace wrenhold::posix {

// Every POSIX service a program hands to the core, created together because
// they lean on each other (folders read the environment, links start xdg-open).
class PosixServices {
public:
    // The start-at-login entry, named entry_name, starts program.
    PosixServices(std::string entry_name, std::filesystem::path program)
        : folders_(environment_),
          links_(processes_),
          startup_(folders_, std::move(entry_name), std::move(program)) {}
    PosixServices(const PosixServices&) = delete;
    PosixServices& operator=(const PosixServices&) = delete;

    platform::Services services() {
        return {processes_,   folders_, startup_,       links_,
                environment_, clock_,   &process_list_, &process_memory_};
    }

private:
    ProcessEnvironment environment_;
    SystemClock clock_;
    PosixProcessLauncher processes_;
    XdgKnownFolders folders_;
    XdgLinkOpener links_;
    XdgAutostart startup_;
    ProcProcessList process_list_;
    ProcProcessTreeMemory process_memory_;
};

}  // namespace wrenhold::posix
