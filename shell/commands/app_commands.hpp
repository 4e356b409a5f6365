#pragma once

#include "shell/app/shell_context.hpp"
#include "shell/commands/command_table.hpp"

namespace wrenhold::shell {

// The application's version and quitting it.
void register_app_commands(CommandTable& table, ShellContext& context);

// Commands for features this build does not have: fixed answers, no effects.
void register_placeholder_commands(CommandTable& table, ShellContext& context);

// Builds the one command table of the shell from every subsystem.
CommandTable build_command_table(ShellContext& context);

}  // namespace wrenhold::shell
