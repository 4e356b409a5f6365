#pragma once

#include "appaudio/capture_service.hpp"
#include "shell/app/shell_context.hpp"
#include "shell/commands/command_table.hpp"

namespace wrenhold::appaudio {

// The application-audio capture commands.
void register_appaudio_commands(shell::CommandTable& table, shell::ShellContext& context);

// The same, with the helper search and exit polling chosen by the caller.
void register_appaudio_commands(shell::CommandTable& table, shell::ShellContext& context,
                                AppAudioOptions options);

}  // namespace wrenhold::appaudio
