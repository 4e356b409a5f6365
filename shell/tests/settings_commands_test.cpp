/*
 * Runs the settings, startup, placeholder and quit commands through the real command table over
 * fake platform services. A typical test builds a ShellHarness, sets fields on its fakes, calls
 * commands by name and compares the whole JSON reply. Settings tests also look at the file on
 * disk. State carries over between calls on one harness, so a getter after a setter shows what was
 * stored.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "shell/tests/fakes.hpp"

namespace wrenhold::shell {
namespace {

using testing::ShellHarness;

// Unwraps a reply that should have resolved. It uses EXPECT because a fatal assertion cannot be
// used in a function that returns a value; a rejection is reported and the test goes on with a
// null Json.
Json ok(const Reply& reply) {
    EXPECT_TRUE(reply.ok()) << reply.error().message;
    return reply.ok() ? reply.value() : Json();
}

// Binary mode keeps the bytes as stored, so the expected text must match exactly, line ends
// included.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(SettingsCommandsTest, SettersAnswerStoreAndPersist) {
    ShellHarness shell;
    EXPECT_EQ(ok(shell.call("get_minimize_to_tray")), Json({{"supported", true}, {"enabled", true}}));
    // Start-up and a getter must not create the file; the first setter does.
    EXPECT_FALSE(std::filesystem::exists(shell.settings_file()));

    EXPECT_EQ(ok(shell.call("set_minimize_to_tray", {{"enabled", false}})),
              Json({{"ok", true}, {"supported", true}, {"enabled", false}}));
    EXPECT_EQ(ok(shell.call("set_open_links_in_app", {{"enabled", true}})),
              Json({{"ok", true}, {"enabled", true}}));
    EXPECT_EQ(ok(shell.call("get_open_links_in_app")), Json({{"enabled", true}}));
    // The channel is free text, and even "" is stored instead of being replaced by a default. As
    // "" comes last, it is the value found in the file below.
    for (const char* channel : {"nightly-ish", ""}) {
        EXPECT_EQ(ok(shell.call("set_update_channel", {{"channel", channel}})),
                  Json({{"ok", true}, {"channel", channel}}));
        EXPECT_EQ(ok(shell.call("get_update_channel")), Json({{"channel", channel}}));
    }

    // The whole file is compared, so keys that no command touched must appear with their defaults.
    EXPECT_EQ(read_file(shell.settings_file()),
              "{\n  \"minimizeToTray\": false,\n  \"openLinksInApp\": true,\n  \"updateChannel\": \"\",\n"
              "  \"screenShareVideoEncoding\": null,\n  \"gameActivityEnabled\": false\n}");
    EXPECT_EQ(shell.settings_file().parent_path().filename(), "app.wrenhold.desktop");
}

TEST(SettingsCommandsTest, ArgumentsAreCheckedBeforeAnythingChanges) {
    ShellHarness shell;
    EXPECT_FALSE(shell.call("set_update_channel", Json::object()).ok());
    EXPECT_FALSE(shell.call("set_minimize_to_tray", {{"enabled", "yes"}}).ok());
    // The missing file shows that neither rejected call got as far as saving.
    EXPECT_FALSE(std::filesystem::exists(shell.settings_file()));
}

TEST(SettingsCommandsTest, UnwritableFolderStillAnswersOkAndKeepsTheValueInMemory) {
    testing::TempDir dir;
    auto blocked = dir.path() / "not-a-folder";
    // The temporary stream closes at the end of this statement, so a regular file occupies the
    // root path before the harness starts and no settings folder can be made under it.
    std::ofstream(blocked) << "a file where the folder should be";
    ShellHarness shell(blocked);
    EXPECT_EQ(ok(shell.call("set_open_links_in_app", {{"enabled", true}})),
              Json({{"ok", true}, {"enabled", true}}));
    // This answer can come from memory alone, since nothing could be saved.
    EXPECT_EQ(ok(shell.call("get_open_links_in_app")), Json({{"enabled", true}}));
}

TEST(SettingsCommandsTest, ExistingFileIsLoadedAtStartUp) {
    testing::TempDir dir;
    auto folder = dir.path() / "app.wrenhold.desktop";
    std::filesystem::create_directories(folder);
    // Must be written before the harness is built, because its constructor creates the app state
    // that reads the file. The unknown theme key does not stop minimizeToTray from being applied.
    std::ofstream(folder / "desktop-settings.json") << R"({"theme": "dark", "minimizeToTray": false})";
    ShellHarness shell(dir.path());
    EXPECT_EQ(ok(shell.call("get_minimize_to_tray")), Json({{"supported", true}, {"enabled", false}}));
}

// The fields initially, change_error and query_error set up the fake registration; request is the
// argument of the call.
struct StartupCase {
    const char* name;
    bool initially;
    bool request;
    std::optional<std::string> change_error;
    std::optional<std::string> query_error;
    Json expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }

class OpenOnStartupTest : public ::testing::TestWithParam<StartupCase> {};

TEST_P(OpenOnStartupTest, ReportsTheRegistrationAsItIsAfterTheChange) {
    const auto& c = GetParam();
    ShellHarness shell;
    shell.startup.present = c.initially;
    shell.startup.change_error = c.change_error;
    shell.startup.query_error = c.query_error;
    // A failed change still resolves, with "ok": false in the value, so the unwrapping helper is
    // right for the failing rows too.
    EXPECT_EQ(ok(shell.call("set_open_on_startup", {{"enabled", c.request}})), c.expected);
}

// After the change the registration is queried again, and enabled reports that result: in
// change_fails the request was false but the entry is still present, so enabled is true. In both
// rows where the query fails, enabled equals the requested value: true for
// query_fails_after_change and false for change_and_query_fail. The message carries the error of
// the change, not of the query.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenOnStartupTest,
    ::testing::Values(
        StartupCase{"enable", false, true, {}, {}, {{"ok", true}, {"supported", true}, {"enabled", true}}},
        StartupCase{"disable", true, false, {}, {}, {{"ok", true}, {"supported", true}, {"enabled", false}}},
        StartupCase{"query_fails_after_change",
                    false,
                    true,
                    {},
                    "denied",
                    {{"ok", true}, {"supported", true}, {"enabled", true}}},
        StartupCase{"change_fails",
                    true,
                    false,
                    "read-only file system",
                    {},
                    {{"ok", false},
                     {"supported", true},
                     {"enabled", true},
                     {"reason", "apply_failed"},
                     {"message", "read-only file system"}}},
        StartupCase{"change_and_query_fail",
                    true,
                    false,
                    "nope",
                    "denied",
                    {{"ok", false},
                     {"supported", true},
                     {"enabled", false},
                     {"reason", "apply_failed"},
                     {"message", "nope"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain getter has no requested value to report, so a failed query reads as off although the
// entry is present.
TEST(OpenOnStartupTest, FailedQueryReadsAsOff) {
    ShellHarness shell;
    shell.startup.present = true;
    shell.startup.query_error = "denied";
    EXPECT_EQ(ok(shell.call("get_open_on_startup")), Json({{"supported", true}, {"enabled", false}}));
}

TEST(PlaceholderCommandsTest, FixedAnswersAndTheFirewallEvent) {
    ShellHarness shell;
    EXPECT_EQ(ok(shell.call("get_app_version")), Json({{"version", "1.8.1"}}));
    EXPECT_EQ(ok(shell.call("get_update_status")), Json({{"state", "unsupported"}}));
    EXPECT_EQ(ok(shell.call("get_next_update_check_at")), Json({{"nextCheckAt", nullptr}}));
    // These resolve with a refusal in the value instead of rejecting. The wording of the message
    // is left open and just its type is checked.
    for (const char* name :
         {"check_for_updates", "install_update", "downgrade_client", "queue_next_update_install"}) {
        auto result = ok(shell.call(name));
        EXPECT_EQ(result["ok"], false) << name;
        EXPECT_EQ(result["reason"], "unsupported") << name;
        EXPECT_TRUE(result["message"].is_string()) << name;
    }
    EXPECT_EQ(ok(shell.call("embed_login_logout", {{"platform", "x"}})), Json({{"ok", true}}));
    // The declared platform argument is still enforced, so leaving it out rejects the call itself.
    EXPECT_FALSE(shell.call("embed_login_status", Json::object()).ok());
    EXPECT_EQ(ok(shell.call("theater_youtube_cookie_status")),
              Json({{"loggedIn", false}, {"cookieCount", 0}}));

    auto firewall = ok(shell.call("fix_screenshare_firewall_rule"));
    // A count of one also shows that none of the earlier calls on this harness sent an event. It
    // is fatal because the first element is read next.
    ASSERT_EQ(shell.windows.events.size(), 1u);
    const auto& event = shell.windows.events[0];
    EXPECT_EQ(event.name, "screenshare-firewall-rule-status");
    // Exact equality works because the fake clock does not advance.
    EXPECT_EQ(event.payload["at"], shell.clock.now);
    EXPECT_EQ(event.payload["level"], "error");
    // The event and the reply must carry the same text.
    EXPECT_EQ(event.payload["message"], firewall["message"]);
    EXPECT_EQ(firewall["ok"], false);
    EXPECT_EQ(firewall["reason"], ok(shell.call("embed_login_status", {{"platform", "x"}}))["reason"]);
}

TEST(AppCommandsTest, QuitRunsTheExitCleanUpBeforeAskingToExit) {
    ShellHarness shell;
    std::vector<std::string> order;
    // Looks at exit_status while the clean-up runs: still empty gives "cleanup", already set gives
    // "after-exit".
    shell.cleanup.add([&] { order.push_back(shell.windows.exit_status ? "after-exit" : "cleanup"); });
    EXPECT_EQ(ok(shell.call("quit_app")), Json({{"ok", true}}));
    // Comparing the whole list also proves that the clean-up ran just one time.
    EXPECT_EQ(order, std::vector<std::string>{"cleanup"});
    // An empty optional does not equal 0, so this fails as well if no exit was requested.
    EXPECT_EQ(shell.windows.exit_status, 0);
}

}  // namespace
}  // namespace wrenhold::shell
