#pragma once

#include <memory>

#include "wrenhold/platform/process.hpp"

namespace wrenhold::posix {

// Starts children with fork and execve.
// - Every descriptor we open is close-on-exec, so a child inherits only its
//   own three standard streams, never another child's pipes.
// - A failure to start (missing program, bad working folder, no permission)
//   comes back from spawn() as an error, never as a child that exits 127.
// - A bare program name is looked up in the child's PATH (after env_set and
//   env_unset); a name with a slash is a path relative to our working folder.
// - The child starts with SIGPIPE at its default action and no signals
//   blocked, whatever this process does with them.
// - Children whose object is destroyed while they run keep running and are
//   reaped in the background when they end.
class PosixProcessLauncher final : public platform::ProcessLauncher {
public:
    Result<std::unique_ptr<platform::ChildProcess>> spawn(const platform::ProcessSpec& spec) override;
};

}  // namespace wrenhold::posix
