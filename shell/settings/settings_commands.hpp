#pragma once

#include "shell/app/shell_context.hpp"
#include "shell/commands/command_table.hpp"

namespace wrenhold::shell {

// get/set of minimize-to-tray, open-links-in-app, update channel and start-at-login.
void register_settings_commands(CommandTable& table, ShellContext& context);

}  // namespace wrenhold::shell
