/*
 * Adds the page's commands for reading and changing preferences to the command table. Three
 * preferences live in the SettingsStore, where a setter's change() also saves the file before the
 * answer is built. Start-at-login is kept by the platform's startup registration instead, so its
 * commands ask the system each time and can report a failure.
 */
#include "shell/settings/settings_commands.hpp"

namespace wrenhold::shell {

namespace {

const ArgSpec kEnabled{"enabled", ArgType::Boolean};
const ArgSpec kChannel{"channel", ArgType::String};

// A failed query is reported as not enabled, so the page gets a plain boolean in either case.
Json start_at_login_report(platform::StartupRegistration& startup) {
    auto present = startup.is_enabled();
    return {{"supported", true}, {"enabled", present.ok() && *present}};
}

Json set_start_at_login(platform::StartupRegistration& startup, bool enabled) {
    auto changed = startup.set_enabled(enabled);
    // Read back after the attempt, whether or not it worked, so the answer shows the system's
    // state and not just the request. If enabling fails while the entry is absent, the page gets
    // ok false, enabled false and "apply_failed" with the error's message.
    auto present = startup.is_enabled();
    if (!changed) {
        return {{"ok", false},
                {"supported", true},
                {"enabled", present.ok() && *present},
                {"reason", "apply_failed"},
                {"message", changed.error().message}};
    }
    // When the change succeeded but the query fails, the requested value is the best one known and
    // is reported.
    return {{"ok", true}, {"supported", true}, {"enabled", present.ok() ? *present : enabled}};
}

}  // namespace

void register_settings_commands(CommandTable& table, ShellContext& context) {
    // The handlers below capture these references and run long after this function returns, so the
    // settings store and the startup registration must outlive the table.
    SettingsStore& settings = context.state.settings;
    platform::StartupRegistration& startup = context.platform.startup;

    table.add(
        {"get_minimize_to_tray", {}, [&settings](const Args&) -> Reply {
             return Json{{"supported", true}, {"enabled", settings.read(&DesktopSettings::minimize_to_tray)}};
         }});
    table.add({"set_minimize_to_tray", {kEnabled}, [&settings](const Args& args) -> Reply {
                   bool enabled = args.boolean("enabled");
                   // change() returns nothing, so the answer reflects the record in memory; the
                   // outcome of the file write is found in last_save().
                   settings.change([&](DesktopSettings& s) { s.minimize_to_tray = enabled; });
                   return Json{{"ok", true}, {"supported", true}, {"enabled", enabled}};
               }});
    table.add({"get_open_links_in_app", {}, [&settings](const Args&) -> Reply {
                   return Json{{"enabled", settings.read(&DesktopSettings::open_links_in_app)}};
               }});
    table.add({"set_open_links_in_app", {kEnabled}, [&settings](const Args& args) -> Reply {
                   bool enabled = args.boolean("enabled");
                   settings.change([&](DesktopSettings& s) { s.open_links_in_app = enabled; });
                   return Json{{"ok", true}, {"enabled", enabled}};
               }});
    table.add({"get_update_channel", {}, [&settings](const Args&) -> Reply {
                   return Json{{"channel", settings.read(&DesktopSettings::update_channel)}};
               }});
    table.add({"set_update_channel", {kChannel}, [&settings](const Args& args) -> Reply {
                   auto channel = args.string("channel");
                   settings.change([&](DesktopSettings& s) { s.update_channel = channel; });
                   return Json{{"ok", true}, {"channel", channel}};
               }});
    table.add({"get_open_on_startup", {}, [&startup](const Args&) -> Reply {
                   return start_at_login_report(startup);
               }});
    table.add({"set_open_on_startup", {kEnabled}, [&startup](const Args& args) -> Reply {
                   return set_start_at_login(startup, args.boolean("enabled"));
               }});
}

}  // namespace wrenhold::shell
