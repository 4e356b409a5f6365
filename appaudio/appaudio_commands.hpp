#pragma once

#include "shell/app/shell_context.hpp"
#include "shell/commands/command_table.hpp"

namespace wrenhold::appaudio {

// The application-audio capture commands.
void register_appaudio_commands(shell::CommandTable& table, shell::ShellContext& context);

}  // namespace wrenhold::appaudio
