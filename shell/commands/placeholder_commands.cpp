#include "shell/commands/app_commands.hpp"

namespace wrenhold::shell {

namespace {

// One word for every feature that is stubbed out in this build; pages only
// look at "ok", never at this text.
constexpr const char* kStubMarker = "not_implemented";

constexpr const char* kUpdaterMissing = "Updater support is not available yet.";
constexpr const char* kDesktopUpdatesMissing = "Desktop updates are not available in this build yet.";
constexpr const char* kFirewallRepairMissing = "The firewall repair command is not available yet.";
constexpr const char* kCookieExportMissing = "Theater YouTube cookie export is not available yet.";

const ArgSpec kPlatform{"platform", ArgType::String};

void add_fixed(CommandTable& table, const char* name, std::vector<ArgSpec> args, Json result) {
    table.add({name, std::move(args), [result = std::move(result)](const Args&) -> Reply { return result; }});
}

Json unsupported(const char* message) {
    return {{"ok", false}, {"reason", "unsupported"}, {"message", message}};
}

}  // namespace

void register_placeholder_commands(CommandTable& table, ShellContext& context) {
    add_fixed(table, "check_for_updates", {}, unsupported(kUpdaterMissing));
    for (const char* name : {"install_update", "downgrade_client", "queue_next_update_install"}) {
        add_fixed(table, name, {}, unsupported(kDesktopUpdatesMissing));
    }
    add_fixed(table, "get_update_status", {}, {{"state", "unsupported"}});
    add_fixed(table, "get_next_update_check_at", {}, {{"nextCheckAt", nullptr}});

    table.add({"fix_screenshare_firewall_rule", {}, [&context](const Args&) -> Reply {
                   context.windows.send_event("screenshare-firewall-rule-status",
                                              {{"at", context.platform.clock.now_ms()},
                                               {"level", "error"},
                                               {"message", kFirewallRepairMissing}});
                   return Json{{"ok", false}, {"reason", kStubMarker}, {"message", kFirewallRepairMissing}};
               }});

    add_fixed(table, "embed_login_status", {kPlatform}, {{"loggedIn", false}, {"reason", kStubMarker}});
    add_fixed(table, "embed_login_logout", {kPlatform}, {{"ok", true}});
    add_fixed(table, "theater_youtube_cookie_status", {}, {{"loggedIn", false}, {"cookieCount", 0}});
    add_fixed(table, "theater_youtube_cookie_export", {},
              {{"ok", false}, {"reason", kStubMarker}, {"message", kCookieExportMissing}});
    add_fixed(table, "theater_youtube_cookie_clear", {}, {{"ok", true}});
}

}  // namespace wrenhold::shell
