#pragma once

#include "wrenhold/platform/process.hpp"
#include "wrenhold/platform/process_list.hpp"
#include "wrenhold/platform/process_memory.hpp"
#include "wrenhold/platform/system.hpp"

namespace wrenhold::platform {

// The operating-system services a backend provides to the core, as references
// to objects that outlive every user.
struct Services {
    ProcessLauncher& processes;
    KnownFolders& folders;
    StartupRegistration& startup;
    LinkOpener& links;
    Environment& environment;
    Clock& clock;
    // The running processes; null where a platform has none (test harnesses).
    ProcessList* process_list = nullptr;
    // The memory of a process tree; null where a platform has none.
    ProcessTreeMemory* process_memory = nullptr;
};

}  // namespace wrenhold::platform
