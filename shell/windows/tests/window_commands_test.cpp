/*
 * Exercises the window commands end to end against the fakes in ShellHarness: external links, the
 * passkey window, fullscreen, the screen share wizard and relaunch, then the handler for links
 * that ask for a new window. Each test sets up its own harness, puts errors or environment
 * switches into the fakes, makes the call, and compares the JSON reply with what the fakes
 * recorded. Tables are used where many inputs share one course; single tests cover timing and
 * repeated calls.
 */
#include "shell/windows/window_commands.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "shell/tests/fakes.hpp"

namespace wrenhold::shell {
namespace {

using testing::ShellHarness;

struct ExternalCase {
    const char* name;
    std::string url;
    // When set, the fake link opener fails with this text.
    std::optional<std::string> opener_error;
    Json result;
    // False when the command must refuse the URL itself, before asking the opener.
    bool reaches_opener;
};

void PrintTo(const ExternalCase& c, std::ostream* os) { *os << c.name; }

class OpenExternalUrlTest : public ::testing::TestWithParam<ExternalCase> {};

TEST_P(OpenExternalUrlTest, OpensOnlyWebLinksAsWritten) {
    ShellHarness shell;
    // Must be set before the call, as the command asks the opener while it runs.
    shell.links.open_error = GetParam().opener_error;
    auto reply = shell.call("open_external_url", {{"url", GetParam().url}});
    // Refused links and opener failures are both ordinary replies with ok false; only bad
    // arguments make a call fail.
    ASSERT_TRUE(reply.ok()) << reply.error().message;
    EXPECT_EQ(reply.value(), GetParam().result);
    std::vector<std::string> expected;
    // The fake lists only links it opened, so a failing opener leaves the list empty even though
    // it was reached. For that row the error text in the reply is the proof that it was asked.
    if (GetParam().reaches_opener && !GetParam().opener_error) {
        expected.push_back(GetParam().url);
    }
    EXPECT_EQ(shell.links.opened, expected);
}

// The plain success reply, also expected by the passkey, wizard and relaunch tests below.
const Json kOk{{"ok", true}};
const Json kInvalid{{"ok", false}, {"reason", "invalid_url"}};

INSTANTIATE_TEST_SUITE_P(
    Urls, OpenExternalUrlTest,
    ::testing::Values(
        ExternalCase{"https", "https://example.com/a?b=c", std::nullopt, kOk, true},
        ExternalCase{"http", "http://example.com", std::nullopt, kOk, true},
        ExternalCase{"capital_scheme", "HTTPS://example.com", std::nullopt, kInvalid, false},
        ExternalCase{"ftp", "ftp://example.com/file", std::nullopt, kInvalid, false},
        ExternalCase{"javascript", "javascript:alert(1)", std::nullopt, kInvalid, false},
        ExternalCase{"file", "file:///etc/passwd", std::nullopt, kInvalid, false},
        ExternalCase{"reads_as_an_option", "--help", std::nullopt, kInvalid, false},
        ExternalCase{"option_before_a_link", "-https://example.com", std::nullopt, kInvalid, false},
        ExternalCase{"leading_space", " https://example.com", std::nullopt, kInvalid, false},
        ExternalCase{"empty", "", std::nullopt, kInvalid, false},
        ExternalCase{
            "opener_fails", "https://example.com", "xdg-open exited with status 4",
            Json{{"ok", false}, {"reason", "open_failed"}, {"message", "xdg-open exited with status 4"}},
            true}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers a missing argument, a number and a null. All three fail the call, and the error has to
// mention the argument so that the caller can tell what was wrong.
TEST(OpenExternalUrl, RejectsACallWithoutAUrlText) {
    ShellHarness shell;
    for (const Json& args : {Json::object(), Json{{"url", 42}}, Json{{"url", nullptr}}}) {
        auto reply = shell.call("open_external_url", args);
        ASSERT_FALSE(reply.ok()) << args.dump();
        EXPECT_NE(reply.error().message.find("url"), std::string::npos) << reply.error().message;
    }
    EXPECT_TRUE(shell.links.opened.empty());
}

// One call of open_passkey_window under a given switch value. At most one of the last two fields
// is true in a row; both are false when the URL is refused.
struct PasskeyCase {
    const char* name;
    // nullopt leaves the variable unset, which is a different case from a value that reads as off.
    std::optional<std::string> switch_value;
    std::string url;
    Json result;
    bool system_browser;  // the link opener got the URL
    bool window;          // the passkey window is open
};

void PrintTo(const PasskeyCase& c, std::ostream* os) { *os << c.name; }

class PasskeyWindowTest : public ::testing::TestWithParam<PasskeyCase> {};

TEST_P(PasskeyWindowTest, OpensHttpsInTheBrowserOrInAWindowBySwitch) {
    ShellHarness shell;
    if (GetParam().switch_value) {
        shell.environment.variables["WRENHOLD_DESKTOP_PASSKEY_WEBVIEW"] = *GetParam().switch_value;
    }
    auto reply = shell.call("open_passkey_window", {{"url", GetParam().url}});
    ASSERT_TRUE(reply.ok()) << reply.error().message;
    EXPECT_EQ(reply.value(), GetParam().result);
    // The opener must get the URL as the caller wrote it, capitals included, or nothing at all.
    EXPECT_EQ(shell.links.opened, GetParam().system_browser ? std::vector<std::string>{GetParam().url}
                                                            : std::vector<std::string>{});
    // Asserted, because back() on an empty list below would be undefined behaviour.
    ASSERT_EQ(shell.windows.window_exists("passkey"), GetParam().window);
    if (GetParam().window) {
        const auto& request = shell.windows.opened.back();
        EXPECT_EQ(request.url, GetParam().url);
        EXPECT_EQ(request.window.title, "Wrenhold - Sign in");
        EXPECT_EQ((std::array{request.window.width, request.window.height, request.window.minimum_width,
                              request.window.minimum_height}),
                  (std::array{480, 640, 420, 560}));
        EXPECT_EQ(request.background, 0x1E1F22u);
        // The page belongs to an outside site, so it gets neither access to commands nor a script.
        EXPECT_EQ(request.access, platform::PageAccess::None);
        EXPECT_TRUE(request.page_scripts.empty());
        // A new passkey window is revealed straight after opening, unlike the sign-in and wizard
        // windows, which are revealed only on a repeated call.
        EXPECT_EQ(shell.windows.revealed, std::vector<std::string>{"passkey"});
    }
}

const Json kBrowser{{"ok", true}, {"backend", "system-browser"}};
const Json kNotHttps{{"ok", false}, {"reason", "invalid_url"}, {"message", "Passkey window requires https."}};

// Two refusals are told apart: text that is no URL gets kInvalid, while a readable URL with
// another scheme gets kNotHttps. The http and data rows have the switch on, so they show that the
// refusal also holds for the window path. "enabled" and " true" look like yes but are not among
// the accepted words.
INSTANTIATE_TEST_SUITE_P(
    Switches, PasskeyWindowTest,
    ::testing::Values(
        PasskeyCase{"switch_unset_uses_browser", std::nullopt, "https://id.example.com/p", kBrowser, true,
                    false},
        PasskeyCase{"switch_word_enabled_is_off", "enabled", "https://id.example.com/p", kBrowser, true,
                    false},
        PasskeyCase{"switch_zero_is_off", "0", "https://id.example.com/p", kBrowser, true, false},
        PasskeyCase{"switch_TRUE_in_capitals", "TRUE", "https://id.example.com/p", kOk, false, true},
        PasskeyCase{"switch_1", "1", "https://id.example.com/p", kOk, false, true},
        PasskeyCase{"switch_yes", "Yes", "https://id.example.com/p", kOk, false, true},
        PasskeyCase{"switch_on", "on", "https://id.example.com/p", kOk, false, true},
        PasskeyCase{"switch_with_space_is_off", " true", "https://id.example.com/p", kBrowser, true, false},
        PasskeyCase{"http_refused", "1", "http://id.example.com/p", kNotHttps, false, false},
        PasskeyCase{"capital_https_is_https", std::nullopt, "HTTPS://id.example.com/p", kBrowser, true,
                    false},
        PasskeyCase{"not_a_url", std::nullopt, "sign in please", kInvalid, false, false},
        PasskeyCase{"option_text", std::nullopt, "--new-window", kInvalid, false, false},
        PasskeyCase{"data_page", "1", "data:text/html,<h1>x</h1>", kNotHttps, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The window for the first URL must be gone before the second opens, since both use one label.
// Unlike the sign-in windows, this one is replaced rather than focused, because each call brings
// its own URL.
TEST(PasskeyWindow, ASecondCallReplacesTheFirstWindowAfterAPause) {
    ShellHarness shell;
    shell.environment.variables["WRENHOLD_DESKTOP_PASSKEY_WEBVIEW"] = "true";
    ASSERT_EQ(shell.call("open_passkey_window", {{"url", "https://id.example.com/first"}}).value(), kOk);
    auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(shell.call("open_passkey_window", {{"url", "https://id.example.com/second"}}).value(), kOk);
    // Only a lower bound is checked, so a slow machine cannot fail the test; steady_clock keeps
    // changes of the system time out of it.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(80));
    // One entry after two successful calls: the fake drops a window from this list when it is
    // closed.
    ASSERT_EQ(shell.windows.opened.size(), 1u);
    EXPECT_EQ(shell.windows.opened[0].url, "https://id.example.com/second");
}

TEST(PasskeyWindow, ReportsTheWindowSystemsErrorAndTheOpenersError) {
    ShellHarness shell;
    shell.links.open_error = "no handler";
    EXPECT_EQ(shell.call("open_passkey_window", {{"url", "https://a.example"}}).value(),
              (Json{{"ok", false}, {"reason", "open_failed"}, {"message", "no handler"}}));
    // The switch changes on a harness that has already served a call, so this also needs the
    // command to read the environment anew each time.
    shell.environment.variables["WRENHOLD_DESKTOP_PASSKEY_WEBVIEW"] = "1";
    shell.windows.open_error = "cannot create a window";
    EXPECT_EQ(shell.call("open_passkey_window", {{"url", "https://a.example"}}).value(),
              (Json{{"ok", false}, {"reason", "open_failed"}, {"message", "cannot create a window"}}));
}

// One attempt to set fullscreen, with the state of the fake window system before it and the
// outcome expected.
struct FullscreenCase {
    const char* name;
    bool main_window;
    // An error the window system gives when asked to change the state.
    std::optional<std::string> error;
    bool fullscreen;
    std::optional<std::string> rejection;  // a part of the error text
};

void PrintTo(const FullscreenCase& c, std::ostream* os) { *os << c.name; }

class FullscreenTest : public ::testing::TestWithParam<FullscreenCase> {};

TEST_P(FullscreenTest, SetsTheMainWindowAndTellsEveryPageOrRejects) {
    ShellHarness shell;
    shell.windows.has_main_window = GetParam().main_window;
    shell.windows.fullscreen_error = GetParam().error;
    auto reply = shell.call("set_window_fullscreen", {{"fullscreen", GetParam().fullscreen}});
    // A rejected change must leave no trace: no event goes out, and the state still reads false.
    // The query itself succeeds even in the row without a main window.
    if (GetParam().rejection) {
        ASSERT_FALSE(reply.ok());
        EXPECT_EQ(reply.error().message, *GetParam().rejection);
        EXPECT_TRUE(shell.windows.events.empty());
        EXPECT_EQ(shell.call("get_window_fullscreen").value(), Json(false));
        return;
    }
    ASSERT_TRUE(reply.ok()) << reply.error().message;
    // Success carries no data; pages learn the new state from the event instead.
    EXPECT_EQ(reply.value(), Json(nullptr));
    ASSERT_EQ(shell.windows.events.size(), 1u);
    EXPECT_EQ(shell.windows.events[0].name, "window-fullscreen-changed");
    EXPECT_EQ(shell.windows.events[0].payload, Json(GetParam().fullscreen));
    EXPECT_EQ(shell.call("get_window_fullscreen").value(), Json(GetParam().fullscreen));
}

// "leave" runs on a fresh harness that was not put into fullscreen first, and it still expects one
// event with the payload false.
INSTANTIATE_TEST_SUITE_P(
    States, FullscreenTest,
    ::testing::Values(FullscreenCase{"enter", true, std::nullopt, true, std::nullopt},
                      FullscreenCase{"leave", true, std::nullopt, false, std::nullopt},
                      FullscreenCase{"no_main_window", false, std::nullopt, true, "no main window"},
                      FullscreenCase{"window_system_refuses", true, "the display refused", true,
                                     "the display refused"}),
    [](const auto& info) { return std::string(info.param.name); });

// The number 1 is not taken as true. The state is read from the fake directly, to show that the
// rejected call did not reach the window.
TEST(Fullscreen, RejectsANonBooleanArgument) {
    ShellHarness shell;
    shell.windows.has_main_window = true;
    auto reply = shell.call("set_window_fullscreen", {{"fullscreen", 1}});
    ASSERT_FALSE(reply.ok());
    EXPECT_NE(reply.error().message.find("fullscreen"), std::string::npos);
    EXPECT_FALSE(shell.windows.is_fullscreen("main"));
}

// "no" is a value that is set but reads as off. The reply must name the reason and point to the
// in-app wizard, and nothing may open.
TEST(ScreenshareWizard, RefusesWhileTheSwitchIsOff) {
    ShellHarness shell;
    shell.environment.variables["WRENHOLD_DESKTOP_STANDALONE_WIZARD"] = "no";
    auto reply = shell.call("open_screenshare_wizard").value();
    EXPECT_EQ(reply["ok"], false);
    EXPECT_EQ(reply["reason"], "standalone_wizard_disabled");
    EXPECT_NE(reply["message"].get<std::string>().find("in-app"), std::string::npos);
    EXPECT_TRUE(shell.windows.opened.empty());
}

// Both calls succeed, but only the first opens a window; the second adds the single reveal.
TEST(ScreenshareWizard, OpensOneBridgeWindowWithItsProbeAndFocusesItTheSecondTime) {
    ShellHarness shell;
    shell.environment.variables["WRENHOLD_DESKTOP_STANDALONE_WIZARD"] = "1";
    EXPECT_EQ(shell.call("open_screenshare_wizard").value(), kOk);
    EXPECT_EQ(shell.call("open_screenshare_wizard").value(), kOk);
    ASSERT_EQ(shell.windows.opened.size(), 1u);
    EXPECT_EQ(shell.windows.revealed, std::vector<std::string>{"screenshare-wizard"});

    const auto& request = shell.windows.opened[0];
    EXPECT_EQ(request.window.label, "screenshare-wizard");
    EXPECT_EQ(request.window.title, "Wrenhold Screen Share Wizard");
    EXPECT_EQ((std::array{request.window.width, request.window.height, request.window.minimum_width,
                          request.window.minimum_height}),
              (std::array{1040, 760, 760, 560}));
    EXPECT_EQ(request.url, "index.html?standalone=screenshare-wizard");
    // The wizard is the program's own page, so it gets the bridge, where the sign-in and passkey
    // windows get no access.
    EXPECT_EQ(request.access, platform::PageAccess::Bridge);
    EXPECT_EQ(request.background, 0x1E1F22u);
    // Asserted before the script is indexed. The marker searched for next shows that it is the
    // script that tags the page as standalone.
    ASSERT_EQ(request.page_scripts.size(), 1u);
    EXPECT_NE(request.page_scripts[0].find("__WRENHOLD_STANDALONE__"), std::string::npos);

    // Every navigation goes ahead; every load stage runs the debug probe.
    ASSERT_TRUE(request.allow_navigation);
    EXPECT_TRUE(request.allow_navigation({"https://elsewhere.example/", "elsewhere.example", true}));
    ASSERT_TRUE(request.on_page_load);
    // The callback returns the script for the window to run, so the probe's event name is looked
    // for in the returned text.
    for (auto stage : {platform::PageLoadStage::Started, platform::PageLoadStage::Finished}) {
        EXPECT_NE(
            request.on_page_load("wrenhold://app/index.html", stage).find("wrenhold:wizard-debug-probe"),
            std::string::npos);
    }
}

// The switch has to be on, or the command would refuse before asking the window system.
TEST(ScreenshareWizard, ReportsAFailedWindow) {
    ShellHarness shell;
    shell.environment.variables["WRENHOLD_DESKTOP_STANDALONE_WIZARD"] = "1";
    shell.windows.open_error = "out of windows";
    EXPECT_EQ(shell.call("open_screenshare_wizard").value(),
              (Json{{"ok", false}, {"reason", "open_failed"}, {"message", "out of windows"}}));
}

// Checks an order of events: clean-up runs inside the call, the reply comes back, and only then is
// the restart requested, which leaves time for the page to get its answer.
TEST(Relaunch, AnswersAtOnceAfterTheExitCleanUpAndRestartsShortlyAfter) {
    ShellHarness shell;
    std::vector<std::string> log;
    shell.cleanup.add([&] { log.push_back("clean-up"); });
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(shell.call("app_relaunch").value(), kOk);
    // Exactly one entry: the clean-up ran once and had finished when the call returned.
    EXPECT_EQ(log, std::vector<std::string>{"clean-up"});
    EXPECT_EQ(shell.windows.restart_requests.load(), 0);

    auto deadline = started + std::chrono::seconds(10);
    // The count changes while this thread only sleeps, so the request comes from another thread
    // and is read with load(). The ten-second deadline turns a restart that does not come into a
    // failed check instead of a hang.
    while (shell.windows.restart_requests.load() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(shell.windows.restart_requests.load(), 1);
    // The delay is measured from before the call, and only its lower bound of 50 ms is checked.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50));
    // A relaunch is asked for as a restart, not as an exit with a status.
    EXPECT_FALSE(shell.windows.exit_status.has_value());
}

struct LinkCase {
    const char* url;
    bool opened;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.url; }

class NewWindowLinkTest : public ::testing::TestWithParam<LinkCase> {};

// Calls the function directly rather than through a command, so the fake's list of opened links is
// the only result to check.
TEST_P(NewWindowLinkTest, SendsWebMailAndPhoneLinksToTheSystem) {
    ShellHarness shell;
    open_new_window_link(shell.context, GetParam().url);
    EXPECT_EQ(shell.links.opened,
              GetParam().opened ? std::vector<std::string>{GetParam().url} : std::vector<std::string>{});
}

// Being a valid URL is not enough: "about:blank" and the program's own "wrenhold:" address are
// dropped. "mailto:" and "tel:" pass although they have no host.
INSTANTIATE_TEST_SUITE_P(
    Schemes, NewWindowLinkTest,
    ::testing::Values(LinkCase{"https://example.com/", true}, LinkCase{"http://example.com", true},
                      LinkCase{"mailto:a@example.com", true}, LinkCase{"tel:+15550100", true},
                      LinkCase{"javascript:alert(1)", false}, LinkCase{"file:///etc/passwd", false},
                      LinkCase{"about:blank", false}, LinkCase{"wrenhold://app/index.html", false},
                      LinkCase{"-https://example.com", false}));

}  // namespace
}  // namespace wrenhold::shell
