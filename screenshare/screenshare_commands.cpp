/*
 * Registers the screen-share commands and builds the objects behind them. One ScreenshareServices
 * is shared by the support, publisher and listing commands, so they work on the same caches. The
 * command callbacks own the runner, the source list and the device list through shared pointers,
 * which keeps that state alive between calls. Commands that may probe or list for a while run on a
 * worker, and their exceptions become ordinary replies. The encoding commands only read and write
 * the settings store.
 */
#include "screenshare/screenshare_commands.hpp"

#include <iostream>

#include "screenshare/desktop_sources.hpp"
#include "screenshare/encoding_settings.hpp"
#include "screenshare/gpu_list.hpp"
#include "screenshare/powershell_desktop.hpp"
#include "screenshare/publisher_runner.hpp"
#include "screenshare/screenshare_services.hpp"
#include "screenshare/text_utils.hpp"
#include "screenshare/video_devices.hpp"

namespace wrenhold::screenshare {

namespace {

// Only a JSON true forces a refresh; the string "true", the number 1 or options that are no object
// don't.
bool force_refresh(const Json& options) {
    if (!options.is_object()) return false;
    auto found = options.find("forceRefresh");
    return found != options.end() && found->is_boolean() && found->get<bool>();
}

// The command host can run a real pipeline without a WHIP server.
bool test_sink_requested(const ScreenshareServices& services, const shell::ShellContext& context) {
    // All three must hold, and the value must be exactly "1", so the variable alone can't turn a
    // real publication into a local one.
    return context.honour_test_switches && services.profile().kind == ProfileKind::Linux &&
           context.platform.environment.get("WRENHOLD_WHIP_TEST_SINK") == "1";
}

// Picks the way of listing once, at registration. The returned function outlives this call, so
// what it captures must last as long: the launcher by reference, the services through a shared
// pointer.
DesktopSources::Compute desktop_source_listing(std::shared_ptr<ScreenshareServices> services,
                                               platform::ProcessLauncher& processes) {
    if (services->profile().kind == ProfileKind::Windows) {
        return [&processes](SourceKinds kinds) {
            return parse_desktop_sources_output(
                platform::run_to_completion(processes, powershell_spec(desktop_sources_script(kinds))));
        };
    }
    return [services](SourceKinds kinds) {
        // Screens come before windows in the reply. A kind that wasn't asked for isn't looked up
        // at all and adds nothing.
        Json sources = kinds.screens ? monitor_sources(services->desktop().monitors()) : Json::array();
        if (kinds.windows) {
            for (auto& window : window_sources(native_top_level_windows()))
                sources.push_back(std::move(window));
        }
        return sources;
    };
}

// On Windows a script that can't run or exits with an error gives an empty list, so the caller can
// still report the encoders.
std::vector<Adapter> adapters(const GstProfile& profile, platform::ProcessLauncher& processes) {
    if (profile.kind == ProfileKind::Windows) {
        auto done = platform::run_to_completion(processes, powershell_spec(gpu_script()));
        if (!done || done->status.code != 0) return {};
        return parse_adapter_lines(utf8_lossy(done->stdout_text));
    }
    // Distributions keep the PCI name database in different folders, hence two candidates.
    return drm_adapters("/sys/class/drm", {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids"});
}

// A listing whose worker failed answers like one that found nothing.
template <class Body>
shell::Reply guarded(const char* what, Json empty, Body body) {
    // `body` must return something that converts to a Reply. `what` appears only in the log; the
    // page sees just the `empty` value and can't tell a failure from an empty listing.
    try {
        return body();
    } catch (const std::exception& e) {
        std::cerr << "[native-whip] " << what << " failed: " << e.what() << '\n';
        return empty;
    }
}

void register_publisher_commands(shell::CommandTable& table, std::shared_ptr<ScreenshareServices> services,
                                 shell::ShellContext& context) {
    auto& processes = context.platform.processes;
    // The values are matched to PublisherRunnerDeps by position, so their order must follow its
    // members. The id counter is left out and falls back to publisher_ids().
    auto runner = std::make_shared<PublisherRunner>(PublisherRunnerDeps{
        services,
        context.state.publishers,
        context.windows,
        processes,
        context.platform.environment,
        context.platform.clock,
        stale_publisher_cleanup(services->profile(), processes, kPublisherMarkerValue),
        kPublisherMarkerValue,
        test_sink_requested(*services, context),
    });
    // Publishers end before the shell does, and with them any launcher an
    // earlier, killed run left behind.
    context.exit_cleanup.add([weak = std::weak_ptr<PublisherRunner>(runner)] {
        // The weak pointer keeps the exit list from owning the runner. If the commands are already
        // gone, the runner's destructor has stopped the publishers and nothing is left to do here.
        if (auto alive = weak.lock()) alive->shut_down();
    });
    table.add({"native_whip_publisher_start",
               {{"opts", shell::ArgType::Any, true}},
               [runner](const shell::Args& args) -> shell::Reply { return runner->start(args["opts"]); }});
    table.add({"native_whip_publisher_stop",
               {{"publisherId", shell::ArgType::Any, true}},
               [runner](const shell::Args& args) -> shell::Reply {
                   // The reply is the same whether or not the id named a running publisher, so
                   // stopping twice is no error for the page.
                   runner->stop(args["publisherId"]);
                   return Json{{"ok", true}};
               }});
}

void register_listing_commands(shell::CommandTable& table, std::shared_ptr<ScreenshareServices> services,
                               shell::ShellContext& context) {
    auto& processes = context.platform.processes;
    // Created once and captured by the command, so whatever the list keeps is there for the next
    // call.
    auto sources =
        std::make_shared<DesktopSources>(context.platform.clock, desktop_source_listing(services, processes));
    table.add({"desktop_sources",
               {{"opts", shell::ArgType::Any, true}},
               [sources](const shell::Args& args) -> shell::Reply {
                   return guarded("desktop source listing", Json::array(),
                                  [&] { return sources->list(args["opts"]); });
               },
               shell::Execution::Worker});
    table.add(
        {"list_screenshare_gpus",
         {},
         [services, &processes](const shell::Args&) -> shell::Reply {
             // Carries all three members, so a page can read them after a failure without checking
             // that they exist.
             Json empty = {{"gpus", Json::array()}, {"encoders", Json::array()}, {"hasDiscrete", false}};
             return guarded("graphics adapter listing", empty, [&] {
                 auto launcher = services->launcher();
                 std::vector<std::string> encoders;
                 // Without a launcher no encoder can be asked for, but the adapters are still
                 // reported, with an empty encoder list.
                 if (launcher) encoders = services->encoders().encoders(*launcher);
                 return gpu_report(services->profile(), adapters(services->profile(), processes), encoders);
             });
         },
         shell::Execution::Worker});
    // The launcher is passed as a function, so it is looked up when the list asks for it and not
    // fixed at registration.
    auto devices = std::make_shared<VideoDeviceList>(services->profile(), processes,
                                                     context.platform.environment, context.platform.clock,
                                                     [services] { return services->launcher(); });
    table.add({"list_video_capture_devices",
               {},
               [devices](const shell::Args&) -> shell::Reply {
                   return guarded("video device listing", Json::array(), [&] { return devices->devices(); });
               },
               shell::Execution::Worker});
}

}  // namespace

void register_screenshare_commands(shell::CommandTable& table, shell::ShellContext& context) {
    // The two null pointers stand for the element probe and the desktop lookup; the services then
    // create the ones of the profile.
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
                       // Only this command can force a new probe; the reports added to publisher
                       // replies pass false.
                       return services->support().report(force_refresh(args["opts"]));
                   } catch (const std::exception& e) {
                       std::cerr << "[native-whip] support probe failed: " << e.what() << '\n';
                       return SupportReporter::probe_failed();
                   }
               },
               shell::Execution::Worker});

    // The callbacks below keep this reference, so the settings store must outlive the command
    // table.
    shell::SettingsStore& settings = context.state.settings;
    table.add({"get_screen_share_video_encoding", {}, [&settings](const shell::Args&) -> shell::Reply {
                   auto stored = settings.read(&shell::DesktopSettings::screen_share_video_encoding);
                   // Normalized on reading as well as on writing, so the reply has the usual form
                   // whatever the store holds.
                   return encoding_report(normalize_encoding(stored));
               }});
    table.add({"set_screen_share_video_encoding",
               {{"config", shell::ArgType::Any, true}},
               [&settings](const shell::Args& args) -> shell::Reply {
                   // Normalized before it is stored, and the reply is built from the same value,
                   // so the page learns what was kept and not what it sent.
                   auto normalized = normalize_encoding(args["config"]);
                   settings.change(
                       [&](shell::DesktopSettings& s) { s.screen_share_video_encoding = normalized; });
                   Json reply = {{"ok", true}};
                   reply.update(encoding_report(normalized));
                   return reply;
               }});
    register_publisher_commands(table, services, context);
    register_listing_commands(table, services, context);
}

}  // namespace wrenhold::screenshare
