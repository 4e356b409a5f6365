#pragma once

#include "wrenhold/platform/process.hpp"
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
};

}  // namespace wrenhold::platform
