#pragma once

#include "gameactivity/game_detector.hpp"
#include "shell/app/shell_context.hpp"
#include "shell/commands/command_table.hpp"

namespace wrenhold::gameactivity {

// The game activity commands, over the platform's process list.
void register_gameactivity_commands(shell::CommandTable& table, shell::ShellContext& context);

// The same over another process list and poll period (tests).
void register_gameactivity_commands(shell::CommandTable& table, shell::ShellContext& context,
                                    platform::ProcessList* processes, DetectorOptions options);

}  // namespace wrenhold::gameactivity
