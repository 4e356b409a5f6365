#pragma once

#include "shell/app/shell_context.hpp"
#include "shell/commands/command_table.hpp"

namespace wrenhold::overlay {

// obs_overlay_set_enabled and obs_overlay_update_state.
void register_overlay_commands(shell::CommandTable& table, shell::ShellContext& context);

}  // namespace wrenhold::overlay
