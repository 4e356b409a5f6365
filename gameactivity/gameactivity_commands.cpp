#include "gameactivity/gameactivity_commands.hpp"

#include <memory>

namespace wrenhold::gameactivity {

using shell::Args;
using shell::ArgSpec;
using shell::ArgType;
using shell::Reply;

namespace {

// Owned by the commands: when the table goes, so does the poll thread's hold
// on the shell, even if the exit clean-up never ran.
struct DetectorHandle {
    std::shared_ptr<GameDetector> detector;
    ~DetectorHandle() { detector->shut_down(); }
};

}  // namespace

void register_gameactivity_commands(shell::CommandTable& table, shell::ShellContext& context) {
    register_gameactivity_commands(table, context, context.platform.process_list, DetectorOptions{});
}

void register_gameactivity_commands(shell::CommandTable& table, shell::ShellContext& context,
                                    platform::ProcessList* processes, DetectorOptions options) {
    auto handle =
        std::make_shared<DetectorHandle>(std::make_shared<GameDetector>(context, processes, options));
    context.exit_cleanup.add([weak = std::weak_ptr<DetectorHandle>(handle)] {
        if (auto alive = weak.lock()) {
            alive->detector->shut_down();
        }
    });

    table.add({.name = "get_game_activity_state", .args = {}, .run = [handle](const Args&) -> Reply {
                   return handle->detector->state();
               }});
    // Inline like the other settings setters, so that quick toggles from a page
    // are stored in the order they were made.
    table.add({.name = "set_game_activity_enabled",
               .args = {ArgSpec{.key = "enabled", .type = ArgType::Boolean}},
               .run = [handle](const Args& args) -> Reply {
                   return handle->detector->set_enabled(args.boolean("enabled"));
               }});
    table.add({.name = "invalidate_game_activity_catalog",
               .args = {},
               .run = [handle](const Args&) -> Reply {
                   return Json{{"ok", true}, {"state", handle->detector->scan()}};
               },
               .execution = shell::Execution::Worker});
}

}  // namespace wrenhold::gameactivity
