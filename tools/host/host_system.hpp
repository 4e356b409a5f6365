#pragma once

#include <memory>

#include "wrenhold/platform/services.hpp"

namespace wrenhold::tools {

// The operating-system services the host hands to the shell, from the
// backend the build picked (host_system_posix.cpp or host_system_windows.cpp).
class HostSystem {
public:
    virtual ~HostSystem() = default;
    virtual platform::Services services() = 0;
};

// Also readies the standard streams for JSON lines: a reader that goes away
// is a failed write, not a dead host, and a line ends in "\n" alone.
std::unique_ptr<HostSystem> create_host_system();

}  // namespace wrenhold::tools
