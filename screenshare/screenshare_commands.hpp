#pragma once

#include "shell/app/shell_context.hpp"
#include "shell/commands/command_table.hpp"

namespace wrenhold::screenshare {

// The native screen-share commands.
void register_screenshare_commands(shell::CommandTable& table, shell::ShellContext& context);

}  // namespace wrenhold::screenshare
