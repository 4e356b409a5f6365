#include "shell/commands/app_commands.hpp"

#include "shell/app/app_config.hpp"

namespace wrenhold::shell {

void register_app_commands(CommandTable& table, ShellContext& context) {
    table.add({"get_app_version", {}, [](const Args&) -> Reply {
                   return Json{{"version", std::string(kVersion)}};
               }});
    table.add({"quit_app", {}, [&context](const Args&) -> Reply {
                   context.exit_cleanup.run();
                   context.windows.request_exit(0);
                   return Json{{"ok", true}};
               }});
}

}  // namespace wrenhold::shell
