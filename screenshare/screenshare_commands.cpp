#include "screenshare/screenshare_commands.hpp"

#include <iostream>

#include "screenshare/encoding_settings.hpp"
#include "screenshare/screenshare_services.hpp"

namespace wrenhold::screenshare {

namespace {

bool force_refresh(const Json& options) {
    if (!options.is_object()) return false;
    auto found = options.find("forceRefresh");
    return found != options.end() && found->is_boolean() && found->get<bool>();
}

}  // namespace

void register_screenshare_commands(shell::CommandTable& table, shell::ShellContext& context) {
    auto services = std::make_shared<ScreenshareServices>(ScreenshareDeps{
        select_profile(context.platform.environment, context.honour_test_switches),
        context.platform.processes,
        context.platform.environment,
        context.platform.clock,
        process_search_folders(),
        nullptr,
        nullptr,
    });
    register_screenshare_commands(table, services, context);
}

void register_screenshare_commands(shell::CommandTable& table, std::shared_ptr<ScreenshareServices> services,
                                   shell::ShellContext& context) {
    table.add({"native_whip_publisher_support",
               {{"opts", shell::ArgType::Any, true}},
               [services](const shell::Args& args) -> shell::Reply {
                   try {
                       return services->support().report(force_refresh(args["opts"]));
                   } catch (const std::exception& e) {
                       std::cerr << "[native-whip] support probe failed: " << e.what() << '\n';
                       return SupportReporter::probe_failed();
                   }
               },
               shell::Execution::Worker});

    shell::SettingsStore& settings = context.state.settings;
    table.add({"get_screen_share_video_encoding", {}, [&settings](const shell::Args&) -> shell::Reply {
                   auto stored = settings.read(&shell::DesktopSettings::screen_share_video_encoding);
                   return encoding_report(normalize_encoding(stored));
               }});
    table.add({"set_screen_share_video_encoding",
               {{"config", shell::ArgType::Any, true}},
               [&settings](const shell::Args& args) -> shell::Reply {
                   auto normalized = normalize_encoding(args["config"]);
                   settings.change([&](shell::DesktopSettings& s) { s.screen_share_video_encoding = normalized; });
                   Json reply = {{"ok", true}};
                   reply.update(encoding_report(normalized));
                   return reply;
               }});
}

}  // namespace wrenhold::screenshare
