/*
 * Registers two commands that open a sign-in window, or bring it forward when it is already there.
 * Both pass a fixed SignInTarget to open_or_focus, which fills in the window request and gives it
 * a NavigationGuard made from the target's domains. A failure to open is answered with ok false
 * and a reason, not as a rejected call. The handlers hold the ShellContext by reference, so it
 * must outlive them.
 */
#include <string>
#include <vector>

#include "shell/windows/absolute_url.hpp"
#include "shell/windows/navigation_guard.hpp"
#include "shell/windows/window_commands.hpp"
#include "shell/windows/window_config.hpp"

namespace wrenhold::shell {

namespace {

const ArgSpec kPlatform{"platform", ArgType::String};

// Brings the target's window to the front, or opens it on its start page
// with a guard that keeps it on the service's domains.
Reply open_or_focus(ShellContext& context, const SignInTarget& target) {
    const std::string label(target.window.label);
    // The label identifies the window, so a second call leaves the page the user has reached as it
    // is and opens no twin.
    if (context.windows.window_exists(label)) {
        context.windows.reveal(label);
        return Json{{"ok", true}};
    }
    if (!parse_absolute_url(target.start_page)) {
        return Json{{"ok", false}, {"reason", "invalid_url"}};
    }
    platform::WindowRequest request;
    request.window = {label,
                      std::string(target.window.title),
                      target.window.size.width,
                      target.window.size.height,
                      target.window.minimum.width,
                      target.window.minimum.height};
    request.url = std::string(target.start_page);
    request.access = platform::PageAccess::None;
    NavigationGuard guard(std::vector<std::string>(target.domains.begin(), target.domains.end()));
    // The guard moves into the callback because the window asks about navigations after this
    // function has returned. Only the host is read, so top pages and frames get the same answer.
    request.allow_navigation = [guard = std::move(guard)](const platform::NavigationTarget& to) {
        return guard.allows(to.host);
    };
    if (auto opened = context.windows.open_window(request); !opened) {
        return Json{{"ok", false}, {"reason", "open_failed"}, {"message", opened.error().message}};
    }
    return Json{{"ok", true}};
}

}  // namespace

void register_sign_in_commands(CommandTable& table, ShellContext& context) {
    table.add({"embed_login_open", {kPlatform}, [&context](const Args& args) -> Reply {
                   std::string platform = args.string("platform");
                   // Names are compared exactly: "X" and " x" both end in unknown_platform.
                   if (platform == "x") {
                       return open_or_focus(context, kXSignIn);
                   }
                   if (platform == "youtube") {
                       return open_or_focus(context, kYouTubeSignIn);
                   }
                   return Json{{"ok", false},
                               {"reason", "unknown_platform"},
                               {"message", "Unknown platform: " + platform}};
               }});
    table.add({"theater_youtube_cookie_open", {}, [&context](const Args&) {
                   return open_or_focus(context, kTheaterSignIn);
               }});
}

}  // namespace wrenhold::shell
