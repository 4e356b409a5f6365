#pragma once

#include <filesystem>
#include <string>

#include "wrenhold/platform/services.hpp"
#include "wrenhold/win32/powershell_process_list.hpp"
#include "wrenhold/win32/powershell_process_tree_memory.hpp"
#include "wrenhold/win32/run_key_startup.hpp"
#include "wrenhold/win32/shell_link_opener.hpp"
#include "wrenhold/win32/system_services.hpp"
#include "wrenhold/win32/win32_process.hpp"

namespace wrenhold::win32 {

// Every Windows service a program hands to the core, created together because
// they lean on each other (the process list and the memory of a process tree
// are PowerShell scripts the process launcher starts).
class Win32Services {
public:
    // The start-at-login entry, named entry_name, starts program.
    Win32Services(std::string entry_name, std::filesystem::path program)
        : startup_(std::move(entry_name), std::move(program)),
          process_list_(processes_),
          process_memory_(processes_) {}
    Win32Services(const Win32Services&) = delete;
    Win32Services& operator=(const Win32Services&) = delete;

    platform::Services services() {
        return {processes_,   folders_, startup_,       links_,
                environment_, clock_,   &process_list_, &process_memory_};
    }

private:
    Win32Environment environment_;
    Win32Clock clock_;
    Win32ProcessLauncher processes_;
    Win32KnownFolders folders_;
    ShellLinkOpener links_;
    RunKeyStartup startup_;
    PowerShellProcessList process_list_;
    PowerShellProcessTreeMemory process_memory_;
};

}  // namespace wrenhold::win32
