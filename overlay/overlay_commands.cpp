/*
 * Connects two shell commands to the overlay: one switches the server on or off at a port, the
 * other replaces the document it serves. Both handlers keep a reference to the shared state, so
 * that state must outlive the command table.
 */
#include "overlay/overlay_commands.hpp"

#include "overlay/overlay_port.hpp"
#include "overlay/overlay_switch.hpp"

namespace wrenhold::overlay {

using shell::Args;
using shell::ArgSpec;
using shell::ArgType;
using shell::Json;
using shell::Reply;

void register_overlay_commands(shell::CommandTable& table, shell::ShellContext& context) {
    shell::AppState& state = context.state;
    table.add({.name = "obs_overlay_set_enabled",
               .args = {ArgSpec{.key = "enabled", .type = ArgType::Boolean},
                        ArgSpec{.key = "port", .type = ArgType::Any, .nullable = true}},
               .run = [&state](const Args& args) -> Reply {
                   // Checked before anything is switched, so a bad port leaves the server as it
                   // was, even when the request is to turn it off; null becomes the default 3620.
                   auto port = read_overlay_port(args["port"]);
                   if (!port) {
                       return port.error();
                   }
                   auto status = set_overlay_enabled(state.overlay_server, state.overlay,
                                                     args.boolean("enabled"), *port);
                   if (!status) {
                       return status.error();
                   }
                   return Json(nullptr);
               }});
    table.add({.name = "obs_overlay_update_state",
               .args = {ArgSpec{.key = "overlayState", .type = ArgType::Any, .nullable = true}},
               .run = [&state](const Args& args) -> Reply {
                   replace_overlay_document(*state.overlay, args["overlayState"]);
                   return Json(nullptr);
               }});
}

}  // namespace wrenhold::overlay
