/*
 * Connects the shell's command table to one capture service. Each registration builds a service
 * that its three commands share, so a capture begun by one command can be stopped by another. The
 * commands only pass arguments in and replies out, and an exit hook detaches the sessions.
 */
#include "appaudio/appaudio_commands.hpp"

#include <memory>

namespace wrenhold::appaudio {

using shell::Args;
using shell::ArgSpec;
using shell::ArgType;
using shell::Reply;

void register_appaudio_commands(shell::CommandTable& table, shell::ShellContext& context) {
    register_appaudio_commands(table, context, AppAudioOptions{});
}

void register_appaudio_commands(shell::CommandTable& table, shell::ShellContext& context,
                                AppAudioOptions options) {
    auto service = std::make_shared<CaptureService>(context, std::move(options));
    // The commands own the service; the exit clean-up only needs to cut the
    // sessions off from the shell before the shell's objects go.
    context.exit_cleanup.add([weak = std::weak_ptr<CaptureService>(service)] {
        if (auto alive = weak.lock()) {
            alive->detach_sessions();
        }
    });

    table.add({.name = "desktop_audio_capture_support", .args = {}, .run = [service](const Args&) -> Reply {
                   return service->support();
               }});
    // The value is handed on as it came, null included, so its checks belong in the service.
    table.add({.name = "app_audio_capture_start",
               .args = {ArgSpec{.key = "opts", .type = ArgType::Any, .nullable = true}},
               .run = [service](const Args& args) -> Reply { return service->start(args["opts"]); }});
    table.add({.name = "app_audio_capture_stop",
               .args = {ArgSpec{.key = "captureId", .type = ArgType::Any, .nullable = true}},
               .run = [service](const Args& args) -> Reply { return service->stop(args["captureId"]); }});
}

}  // namespace wrenhold::appaudio
