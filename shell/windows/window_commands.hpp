#pragma once

#include "shell/app/shell_context.hpp"
#include "shell/commands/command_table.hpp"

namespace wrenhold::shell {

// Links, the passkey and wizard windows, fullscreen and relaunching.
void register_window_commands(CommandTable& table, ShellContext& context);

// The sign-in windows of the outside services whose media pages embed.
void register_sign_in_commands(CommandTable& table, ShellContext& context);

// A link a page wants in a new window goes to the system's handler when it
// is a web, mail or phone link; anything else is dropped.
void open_new_window_link(ShellContext& context, const std::string& url);

}  // namespace wrenhold::shell
