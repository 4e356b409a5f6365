#include "appaudio/appaudio_commands.hpp"
#include "diagnostics/diagnostics_commands.hpp"
#include "gameactivity/gameactivity_commands.hpp"
#include "overlay/overlay_commands.hpp"
#include "screenshare/screenshare_commands.hpp"
#include "shell/commands/app_commands.hpp"
#include "shell/settings/settings_commands.hpp"
#include "shell/windows/window_commands.hpp"

namespace wrenhold::shell {

CommandTable build_command_table(ShellContext& context) {
    CommandTable table;
    register_app_commands(table, context);
    register_settings_commands(table, context);
    register_placeholder_commands(table, context);
    register_window_commands(table, context);
    register_sign_in_commands(table, context);
    screenshare::register_screenshare_commands(table, context);
    appaudio::register_appaudio_commands(table, context);
    overlay::register_overlay_commands(table, context);
    gameactivity::register_gameactivity_commands(table, context);
    diagnostics::register_diagnostics_commands(table, context);
    return table;
}

}  // namespace wrenhold::shell
