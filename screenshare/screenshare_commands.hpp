#pragma once

#include <memory>

#include "shell/app/shell_context.hpp"
#include "shell/commands/command_table.hpp"

namespace wrenhold::screenshare {

class ScreenshareServices;

// The native screen-share commands, over the services of this platform.
void register_screenshare_commands(shell::CommandTable& table, shell::ShellContext& context);

// The same commands over given services (tests, or a caller that shares them).
void register_screenshare_commands(shell::CommandTable& table, std::shared_ptr<ScreenshareServices> services,
                                   shell::ShellContext& context);

}  // namespace wrenhold::screenshare
