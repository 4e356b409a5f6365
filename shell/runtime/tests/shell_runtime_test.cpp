/*
 * Drives a real ShellRuntime through fake platform services and checks what it asks of the windows
 * and what it answers to the page. The fixture's start() creates a runtime and adds a clean-up
 * entry that writes to the same log as RecordingWindows, so one list shows the order of window
 * requests and clean-up. Parameterised tests then cover closing, tray and relaunch events, and
 * page calls, each comparing the log or the answer with its case.
 */
#include "shell/runtime/shell_runtime.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "shell/tests/fakes.hpp"

namespace wrenhold::shell {
namespace {

// Records what the runtime asks of the windows, in order, in one list shared
// with the exit clean-up so that their order can be checked.
class RecordingWindows : public testing::FakeWindowShell {
public:
    // Keeps a reference, so the log must outlive this object.
    explicit RecordingWindows(std::vector<std::string>& log) : log_(log) {}
    void reveal(const std::string& label) override { log_.push_back("reveal " + label); }
    void hide(const std::string& label) override { log_.push_back("hide " + label); }
    void request_exit(int status) override { log_.push_back("exit " + std::to_string(status)); }

private:
    std::vector<std::string>& log_;
};

// Holds the fakes as members and leaves the runtime to each test body as a local variable, so the
// runtime is destroyed before the fakes and the log it was given.
class ShellRuntimeTest : public ::testing::Test {
protected:
    // Passing nullopt stands for a system without a per-user folder. On failure the message is
    // kept in error and the result is null, which lets tests assert on the pointer and print the
    // reason.
    std::unique_ptr<ShellRuntime> start(std::optional<std::filesystem::path> roaming) {
        folders = testing::FakeFolders(roaming);
        auto created =
            ShellRuntime::create({processes, folders, startup, links, environment, clock}, windows);
        if (!created) {
            error = created.error().message;
            return nullptr;
        }
        auto runtime = std::move(*created);
        // Makes the clean-up visible: each run of this entry adds one line to the log, between
        // whatever the windows recorded before and after it.
        runtime->exit_cleanup().add([this] { log.push_back("exit clean-up"); });
        return runtime;
    }
    // The usual case puts the per-user folder in the fixture's temporary directory, so settings
    // saved by a test land there.
    std::unique_ptr<ShellRuntime> start() { return start(temp.path()); }

    struct Answer {
        bool ok;
        std::string text;
    };
    // Collects every answer instead of just the last, so a test can tell a missing or doubled
    // answer from a single one.
    std::vector<Answer> page_call(ShellRuntime& runtime, const std::string& command,
                                  const std::string& args) {
        std::vector<Answer> answers;
        runtime.page_call(command, args, [&](bool ok, const std::string& text) {
            answers.push_back({ok, text});
        });
        // A slow command may answer on a worker thread. Waiting here keeps the local vector alive
        // until that has happened and makes it fit to read without a lock.
        runtime.wait_idle();
        return answers;
    }

    testing::TempDir temp;
    testing::FakeFolders folders{std::nullopt};
    testing::FakeClock clock;
    testing::FakeStartup startup;
    testing::FakeLinks links;
    testing::FakeEnvironment environment;
    testing::NoProcesses processes;
    // Declared before windows, which refers to it, and so destroyed after it.
    std::vector<std::string> log;
    RecordingWindows windows{log};
    std::string error;
};

// Checks both halves of a failed start: no runtime is handed out, and the error text mentions the
// folder that is lacking.
TEST_F(ShellRuntimeTest, WithoutAPerUserFolderTheSetupStepFails) {
    EXPECT_EQ(start(std::nullopt), nullptr);
    EXPECT_NE(error.find("application data folder"), std::string::npos) << error;
}

// The file has to exist before start(), because the settings are loaded while the runtime is
// created. "beta" differs from the default "stable", so reading it back shows the file was used
// and not the defaults.
TEST_F(ShellRuntimeTest, LoadsTheSettingsFileFromTheIdentifierFolder) {
    auto settings = temp.path() / "app.wrenhold.desktop" / "desktop-settings.json";
    std::filesystem::create_directories(settings.parent_path());
    std::ofstream(settings) << R"({"minimizeToTray": false, "updateChannel": "beta"})";
    auto runtime = start();
    ASSERT_NE(runtime, nullptr) << error;
    EXPECT_EQ(runtime->state().settings_path, settings);
    EXPECT_EQ(runtime->state().settings.read(&DesktopSettings::update_channel), "beta");
}

// One setting of minimize_to_tray with the expected return value and the expected log.
struct CloseCase {
    const char* name;
    bool minimize_to_tray;
    bool to_tray;
    std::vector<std::string> log;  // after the close request, and after the page agreed when it is asked
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class MainWindowCloseTest : public ShellRuntimeTest, public ::testing::WithParamInterface<CloseCase> {};

// Follows the two-step close: the first call decides between tray and closing, and the clean-up
// may run only in the second, main_window_closing(). With the setting on, the log ends as "hide
// main"; with it off, it is empty after the first call and holds "exit clean-up" after the second.
TEST_P(MainWindowCloseTest, HidesToTheTrayOrCleansUpBeforeClosing) {
    auto runtime = start();
    ASSERT_NE(runtime, nullptr) << error;
    // Changed through the store after start-up, which shows that the setting is read at each close
    // request and not remembered from creation.
    runtime->state().settings.change(
        [](DesktopSettings& s) { s.minimize_to_tray = GetParam().minimize_to_tray; });
    bool to_tray = runtime->main_window_closes_to_tray();
    EXPECT_EQ(to_tray, GetParam().to_tray);
    if (!to_tray) {
        // Nothing ends before the page has agreed to the close.
        EXPECT_EQ(log, std::vector<std::string>{});
        runtime->main_window_closing();
    }
    EXPECT_EQ(log, GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, MainWindowCloseTest,
    ::testing::Values(CloseCase{"minimize_to_tray_hides", true, true, {"hide main"}},
                      CloseCase{"otherwise_cleans_up_once_the_page_agrees", false, false, {"exit clean-up"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One window event and the log it should leave; tray_item also selects which delegate method is
// called.
struct WindowEventCase {
    const char* name;
    std::optional<std::string> tray_item;  // nullopt: a second launch; "signal": the session ends
    std::vector<std::string> log;
};

void PrintTo(const WindowEventCase& c, std::ostream* os) { *os << c.name; }

class WindowEventTest : public ShellRuntimeTest, public ::testing::WithParamInterface<WindowEventCase> {};

TEST_P(WindowEventTest, DoesWhatTheMenuItemOrTheSecondLaunchAsks) {
    auto runtime = start();
    ASSERT_NE(runtime, nullptr) << error;
    // An empty optional compares unequal to "signal" and then tests false, so nullopt falls
    // through both branches to second_launch().
    if (GetParam().tray_item == "signal") {
        runtime->quit_requested();
    } else if (GetParam().tray_item) {
        runtime->tray_item_chosen(*GetParam().tray_item);
    } else {
        runtime->second_launch();
    }
    EXPECT_EQ(log, GetParam().log);
}

// Both ways of quitting expect the clean-up before "exit 0"; a reversed order would fail the
// comparison. "settings" matches neither "open" nor "quit", so its log stays empty.
INSTANTIATE_TEST_SUITE_P(
    Events, WindowEventTest,
    ::testing::Values(
        WindowEventCase{"open_reveals_the_main_window", "open", {"reveal main"}},
        WindowEventCase{"quit_cleans_up_before_exiting", "quit", {"exit clean-up", "exit 0"}},
        WindowEventCase{"end_of_session_quits_like_the_tray", "signal", {"exit clean-up", "exit 0"}},
        WindowEventCase{"unknown_item_does_nothing", "settings", {}},
        WindowEventCase{"second_launch_reveals_the_main_window", std::nullopt, {"reveal main"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One page call in the text form the page sends, with the expected outcome.
struct PageCallCase {
    const char* name;
    std::string command;
    std::string args_json;
    bool ok;
    std::string text;  // the whole answer when ok, else a part of the error text
};

void PrintTo(const PageCallCase& c, std::ostream* os) { *os << c.name; }

class PageCallTest : public ShellRuntimeTest, public ::testing::WithParamInterface<PageCallCase> {};

// The count is asserted before the first element is read, so a call without an answer fails the
// test instead of reading past the end.
TEST_P(PageCallTest, AnswersOnceWithJsonTextOrAnErrorText) {
    auto runtime = start();
    ASSERT_NE(runtime, nullptr) << error;
    auto answers = page_call(*runtime, GetParam().command, GetParam().args_json);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].ok, GetParam().ok) << answers[0].text;
    if (GetParam().ok) {
        EXPECT_EQ(answers[0].text, GetParam().text);
    } else {
        EXPECT_NE(answers[0].text.find(GetParam().text), std::string::npos) << answers[0].text;
    }
}

// The expected success texts have no spaces after colons or commas because answers are dumped
// compactly, and "ok" stays ahead of "enabled" because member order is compared too. "{oops" is
// rejected in page_call(), whose message contains the command name the case looks for.
INSTANTIATE_TEST_SUITE_P(
    Calls, PageCallTest,
    ::testing::Values(
        PageCallCase{"result_as_compact_json", "get_app_version", "{}", true, R"({"version":"1.8.1"})"},
        PageCallCase{"result_keeps_member_order", "set_open_links_in_app", R"({"enabled": true})", true,
                     R"({"ok":true,"enabled":true})"},
        PageCallCase{"arguments_not_json", "get_app_version", "{oops", false, "get_app_version"},
        PageCallCase{"unknown_command_is_named", "no_such_command", "{}", false, "no_such_command"},
        PageCallCase{"missing_argument_is_named", "set_update_channel", "{}", false, "channel"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wrenhold::shell
