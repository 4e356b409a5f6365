/*
 * Turns page requests about links, windows and restarting into calls on the window shell and the
 * link opener. register_window_commands puts a handler for each command name in the table; the
 * handler checks its input or switch, acts, and answers with JSON. Refusals the page is expected
 * to deal with are ordinary results with ok false, while the fullscreen path returns real error
 * replies. The handlers hold the context by reference, so it must outlive the table.
 */
#include "shell/windows/window_commands.hpp"

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "shell/windows/absolute_url.hpp"
#include "shell/windows/page_scripts.hpp"
#include "shell/windows/switch_value.hpp"
#include "shell/windows/window_config.hpp"
#include "wrenhold/platform/thread_name.hpp"

namespace wrenhold::shell {

namespace {

constexpr const char* kWizardDisabled =
    "The standalone screen-share wizard window is disabled; use the in-app screen-share wizard dialog "
    "instead.";

const ArgSpec kUrl{"url", ArgType::String};
const ArgSpec kFullscreen{"fullscreen", ArgType::Boolean};

// The passkey window goes before its successor opens; the pause lets the
// window system finish tearing the old page down.
constexpr auto kPasskeyReplacePause = std::chrono::milliseconds(80);
// Long enough for the relaunch command's answer to reach the page.
constexpr auto kRelaunchDelay = std::chrono::milliseconds(50);

// To the command table this is a successful reply, so the page has to look at ok and reason to
// notice the refusal.
Json refused(const char* reason) { return Json{{"ok", false}, {"reason", reason}}; }
Json refused(const char* reason, const std::string& message) {
    return Json{{"ok", false}, {"reason", reason}, {"message", message}};
}

// The size goes before the minimum: the wizard's entry becomes 1040, 760, 760, 560. Label and
// title are copied into strings.
platform::WindowSpec spec_of(const WindowConfig& config) {
    return {std::string(config.label), std::string(config.title), config.size.width,
            config.size.height,        config.minimum.width,      config.minimum.height};
}

// Only an absolute web link, exactly as written, ever reaches the opener: it
// cannot read as an option of the program behind it.
bool is_web_link(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

Reply open_external_url(ShellContext& context, const std::string& url) {
    if (!is_web_link(url)) {
        return refused("invalid_url");
    }
    if (auto opened = context.platform.links.open(url); !opened) {
        return refused("open_failed", opened.error().message);
    }
    return Json{{"ok", true}};
}

Reply open_passkey_window(ShellContext& context, const std::string& url) {
    auto parsed = parse_absolute_url(url);
    if (!parsed) {
        return refused("invalid_url");
    }
    if (parsed->scheme != "https") {
        return refused("invalid_url", "Passkey window requires https.");
    }
    // With the switch off the page goes to the system browser, and the backend field tells the
    // caller that no passkey window was opened.
    if (!switch_on(context.platform.environment, kPasskeySwitch)) {
        if (auto opened = context.platform.links.open(url); !opened) {
            return refused("open_failed", opened.error().message);
        }
        return Json{{"ok", true}, {"backend", "system-browser"}};
    }
    const std::string label(kPasskeyWindow.label);
    // The new window takes the same label, so the old one has to go first; with no old window the
    // pause is skipped.
    if (context.windows.window_exists(label)) {
        context.windows.close_window(label);
        std::this_thread::sleep_for(kPasskeyReplacePause);
    }
    platform::WindowRequest request;
    request.window = spec_of(kPasskeyWindow);
    request.url = url;
    // The page comes from an address the caller names, so it gets no access, whereas the wizard's
    // fixed page gets the bridge.
    request.access = platform::PageAccess::None;
    request.background = kSecondaryBackground;
    if (auto opened = context.windows.open_window(request); !opened) {
        return refused("open_failed", opened.error().message);
    }
    context.windows.reveal(label);
    return Json{{"ok", true}};
}

// A missing window or a failed change is an error reply here, not an ok false result. Success
// answers with null, after the event has been sent.
Reply set_window_fullscreen(ShellContext& context, bool fullscreen) {
    const std::string main(kMainWindow.label);
    if (!context.windows.window_exists(main)) {
        return fail("no main window");
    }
    if (auto changed = context.windows.set_fullscreen(main, fullscreen); !changed) {
        return changed.error();
    }
    context.windows.send_event("window-fullscreen-changed", Json(fullscreen));
    return Json(nullptr);
}

// The two hooks capture nothing, so they stay valid after this function returns, for as long as
// the window keeps them.
platform::WindowRequest wizard_request() {
    platform::WindowRequest request;
    request.window = spec_of(kWizardWindow);
    request.url = std::string(kWizardPage);
    request.access = platform::PageAccess::Bridge;
    request.background = kSecondaryBackground;
    request.page_scripts = {std::string(wizard_render_probe_script())};
    request.on_page_load = [](const std::string& url, platform::PageLoadStage stage) {
        std::cout << kWizardLogTag << " page loaded: " << url << ' '
                  << (stage == platform::PageLoadStage::Started ? "Started" : "Finished") << std::endl;
        return std::string(wizard_debug_probe_script());
    };
    request.allow_navigation = [](const platform::NavigationTarget& target) {
        if (target.main_frame) {
            std::cout << kWizardLogTag << " navigating to " << target.url << std::endl;
        }
        return true;
    };
    return request;
}

Reply open_screenshare_wizard(ShellContext& context) {
    if (!switch_on(context.platform.environment, kWizardSwitch)) {
        return refused("standalone_wizard_disabled", kWizardDisabled);
    }
    const std::string label(kWizardWindow.label);
    if (context.windows.window_exists(label)) {
        context.windows.reveal(label);
        return Json{{"ok", true}};
    }
    if (auto opened = context.windows.open_window(wizard_request()); !opened) {
        return refused("open_failed", opened.error().message);
    }
    return Json{{"ok", true}};
}

// The restart waits on a thread of its own so that the command answers
// first; the thread is joined when the command table goes.
class Relauncher {
public:
    explicit Relauncher(platform::WindowShell& windows) : windows_(windows) {}
    // Destroying a std::thread that is still joinable ends the program, so the join is needed even
    // when the restart was asked for long ago.
    ~Relauncher() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    void start() {
        // A finished thread stays joinable until it is joined, so after the first start later
        // calls return here and one object asks for a restart once.
        if (thread_.joinable()) {
            return;  // already on its way
        }
        thread_ = std::thread([this] {
            platform::name_this_thread("relaunch");
            std::this_thread::sleep_for(kRelaunchDelay);
            windows_.request_restart();
        });
    }

private:
    platform::WindowShell& windows_;
    std::thread thread_;
};

}  // namespace

void open_new_window_link(ShellContext& context, const std::string& url) {
    auto parsed = parse_absolute_url(url);
    if (!parsed) {
        return;
    }
    const std::string& scheme = parsed->scheme;
    if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "tel") {
        return;
    }
    // There is no reply to carry a failure, so a link the opener turns down is noted on stderr.
    if (auto opened = context.platform.links.open(url); !opened) {
        std::cerr << "[links] cannot open " << url << ": " << opened.error().message << std::endl;
    }
}

void register_window_commands(CommandTable& table, ShellContext& context) {
    table.add({"open_external_url", {kUrl}, [&context](const Args& args) {
                   return open_external_url(context, args.string("url"));
               }});
    table.add({"open_passkey_window", {kUrl}, [&context](const Args& args) {
                   return open_passkey_window(context, args.string("url"));
               }});
    table.add({"set_window_fullscreen", {kFullscreen}, [&context](const Args& args) {
                   return set_window_fullscreen(context, args.boolean("fullscreen"));
               }});
    table.add({"get_window_fullscreen", {}, [&context](const Args&) -> Reply {
                   return Json(context.windows.is_fullscreen(std::string(kMainWindow.label)));
               }});
    table.add({"open_screenshare_wizard", {}, [&context](const Args&) {
                   return open_screenshare_wizard(context);
               }});
    // std::thread cannot be copied, so neither can Relauncher; the shared pointer lets copies of
    // the handler use one instance, and the last copy to go joins the thread.
    auto relauncher = std::make_shared<Relauncher>(context.windows);
    table.add({"app_relaunch", {}, [&context, relauncher](const Args&) -> Reply {
                   // The clean-up is called before the restart is scheduled. A repeated command
                   // calls it again, while start ignores the repeat.
                   context.exit_cleanup.run();
                   relauncher->start();
                   return Json{{"ok", true}};
               }});
}

}  // namespace wrenhold::shell
