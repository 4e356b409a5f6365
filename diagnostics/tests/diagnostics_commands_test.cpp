/*
 * Checks the diagnostics commands end to end: log entries that land in files, the paths reported
 * for them, and the voice debug console window that mirrors voice entries. The fixture's tests
 * send a command by name through the shell harness, then look at its JSON answer, at the files
 * under the harness's temporary folder and at what the fake window shell recorded. Two tests build
 * their own command table, one for a context without folders and one for a tiny size cap. The last
 * tests call the console class and the page functions directly.
 */
#include "diagnostics/diagnostics_commands.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "diagnostics/debug_log.hpp"
#include "diagnostics/voice_debug_console.hpp"
#include "shell/tests/fakes.hpp"

namespace wrenhold::diagnostics {
namespace {

using shell::testing::ShellHarness;

// Binary mode keeps line feeds as they were written, so the tests can compare exact bytes. A file
// that cannot be opened reads as an empty string.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// GoogleTest builds a new fixture for each test, so open windows, recorded events and log files do
// not carry over from one test to the next.
class DiagnosticsCommands : public ::testing::Test {
protected:
    // A failed call is recorded here and then answered with a null Json. That null equals the
    // nullptr many tests expect, so the EXPECT_TRUE is what makes such a failure visible.
    Json call(const std::string& name, const Json& args = Json::object()) {
        auto reply = shell.call(name, args);
        EXPECT_TRUE(reply.ok()) << name << ": " << reply.error().message;
        return reply.ok() ? *reply : Json();
    }
    std::filesystem::path logs() const { return shell.temp.path() / "app.wrenhold.desktop" / "logs"; }

    ShellHarness shell;
};

TEST_F(DiagnosticsCommands, LogEntriesGoToTheirOwnFiles) {
    EXPECT_EQ(call("voice_debug_log", {{"entry", "hello"}}), nullptr);
    EXPECT_EQ(call("voice_debug_log", {{"entry", {{"level", "warn"}, {"message", "a b"}}}}), nullptr);
    // A null entry counts as present: it is logged as the text null, unlike a missing entry, which
    // is refused.
    EXPECT_EQ(call("client_debug_log", {{"entry", nullptr}}), nullptr);
    EXPECT_EQ(read_file(logs() / "voice-debug.log"), "\"hello\"\n{\"level\":\"warn\",\"message\":\"a b\"}\n");
    EXPECT_EQ(read_file(logs() / "client-debug.log"), "null\n");
}

TEST_F(DiagnosticsCommands, AnEntryIsRequired) {
    for (const char* command : {"voice_debug_log", "client_debug_log"}) {
        auto reply = shell.call(command, Json::object());
        ASSERT_FALSE(reply.ok()) << command;
        // The message has to name the missing argument, so that the caller can tell what was left
        // out.
        EXPECT_NE(reply.error().message.find("entry"), std::string::npos) << reply.error().message;
    }
}

TEST_F(DiagnosticsCommands, LoggingIntoAFolderThatCannotBeWrittenStillAnswersNull) {
    // Only the parent is created, which leaves the name "logs" free for a plain file.
    std::filesystem::create_directories(logs().parent_path());
    // The temporary stream closes at the end of this statement, so the blocking file is in place
    // before the first command runs.
    std::ofstream(logs()) << "a file where the folder should be";
    EXPECT_EQ(call("voice_debug_log", {{"entry", "x"}}), nullptr);
    EXPECT_EQ(call("client_debug_log", {{"entry", "x"}}), nullptr);
}

TEST(DiagnosticsCommandsWithoutFolders, LogsNothingAndGivesNoPaths) {
    ShellHarness shell;
    // Folders that hold nullopt stand in for a system that reports no location; the rest of the
    // context comes from the harness.
    shell::testing::FakeFolders none(std::nullopt);
    shell::ShellContext context{
        *shell.state,
        shell.windows,
        {shell.processes, none, shell.startup, shell.links, shell.environment, shell.clock},
        shell.cleanup};
    auto table = shell::build_command_table(context);
    std::optional<shell::Reply> reply;
    // The reply is read as soon as dispatch returns, so the helper relies on the responder having
    // run by then.
    auto call = [&](const std::string& name, const Json& args) {
        table.dispatch(name, args, shell::Responder(name, [&](const shell::Reply& r) { reply = r; }),
                       shell.workers);
        return reply->value();
    };
    EXPECT_EQ(call("voice_debug_log", {{"entry", 1}}), nullptr);
    // The keys stay in the answer with null values, so the page can read them without testing for
    // their presence.
    EXPECT_EQ(call("get_debug_log_paths", Json::object()), (Json{{"voiceDebug", nullptr},
                                                                 {"clientDebug", nullptr},
                                                                 {"logsDir", nullptr},
                                                                 {"crashDumps", nullptr}}));
}

TEST_F(DiagnosticsCommands, PathsNameTheFilesAndTheFolder) {
    EXPECT_EQ(call("get_debug_log_paths"), (Json{{"voiceDebug", (logs() / "voice-debug.log").string()},
                                                 {"clientDebug", (logs() / "client-debug.log").string()},
                                                 {"logsDir", logs().string()},
                                                 {"crashDumps", nullptr}}));
}

TEST_F(DiagnosticsCommands, VoiceEntriesReachOnlyTheConsoleWindow) {
    // This entry is logged while no console window is open, so it must leave no window event, and
    // opening the console later must not replay it.
    call("voice_debug_log", {{"entry", "before the console"}});
    EXPECT_TRUE(shell.windows.window_events.empty());

    ASSERT_EQ(call("set_voice_debug_console_enabled", {{"enabled", true}}),
              (Json{{"ok", true}, {"enabled", true}}));
    const Json entry{
        {"at", 5}, {"level", "info"}, {"scope", "rtc"}, {"message", "m"}, {"details", {{"x", 1.5}}}};
    call("voice_debug_log", {{"entry", entry}});
    call("client_debug_log", {{"entry", "not for the console"}});

    // A count of one covers both other entries: neither the one logged before the console opened
    // nor the client entry was sent to the window.
    ASSERT_EQ(shell.windows.window_events.size(), 1u);
    EXPECT_EQ(shell.windows.window_events[0].first, "voice-debug");
    EXPECT_EQ(shell.windows.window_events[0].second.name, "voice-debug-entry");
    EXPECT_EQ(shell.windows.window_events[0].second.payload, entry);
    EXPECT_TRUE(shell.windows.events.empty());  // nothing for every window
}

TEST_F(DiagnosticsCommands, AnEntryWithBrokenTextReachesTheConsoleMended) {
    call("set_voice_debug_console_enabled", {{"enabled", true}});
    // The byte 0xFF cannot occur in UTF-8. Both the event and the log line must carry U+FFFD in
    // its place, and the command must still succeed.
    call("voice_debug_log", {{"entry", {{"message", std::string("a\xFF")}}}});
    ASSERT_EQ(shell.windows.window_events.size(), 1u);
    EXPECT_EQ(shell.windows.window_events[0].second.payload, (Json{{"message", "a\uFFFD"}}));
    EXPECT_EQ(read_file(logs() / "voice-debug.log"), "{\"message\":\"a\uFFFD\"}\n");
}

TEST_F(DiagnosticsCommands, TheConsoleOpensOnceAsAnEventsOnlyWindowOfTheEmbeddedPage) {
    ASSERT_EQ(call("set_voice_debug_console_enabled", {{"enabled", true}}),
              (Json{{"ok", true}, {"enabled", true}}));
    ASSERT_EQ(call("set_voice_debug_console_enabled", {{"enabled", true}}),
              (Json{{"ok", true}, {"enabled", true}}));

    // Two switch-ons give the same answer but only one request to open a window.
    ASSERT_EQ(shell.windows.opened.size(), 1u);
    const auto& request = shell.windows.opened[0];
    EXPECT_EQ(request.window.label, "voice-debug");
    EXPECT_EQ(request.window.title, "Wrenhold Voice Debug Console");
    EXPECT_EQ(request.window.width, 900);
    EXPECT_EQ(request.window.height, 540);
    EXPECT_EQ(request.window.minimum_width, 520);
    EXPECT_EQ(request.window.minimum_height, 320);
    EXPECT_EQ(request.access, platform::PageAccess::EventsOnly);
    // The expected address is computed from the embedded page, so editing the page does not break
    // this test as long as its address stays within the length limit.
    EXPECT_EQ(request.url, *data_page_address(voice_debug_console_page()));
    // The second switch-on brings the open window forward.
    EXPECT_EQ(shell.windows.revealed, std::vector<std::string>{"voice-debug"});
}

TEST_F(DiagnosticsCommands, SwitchingOffClosesTheConsoleAndTwiceIsHarmless) {
    call("set_voice_debug_console_enabled", {{"enabled", true}});
    EXPECT_EQ(call("set_voice_debug_console_enabled", {{"enabled", false}}),
              (Json{{"ok", true}, {"enabled", false}}));
    // No window is left to close at this point, yet the answer is the same as for the first
    // switch-off.
    EXPECT_EQ(call("set_voice_debug_console_enabled", {{"enabled", false}}),
              (Json{{"ok", true}, {"enabled", false}}));
    EXPECT_FALSE(shell.windows.window_exists("voice-debug"));

    // After a close (by the user or by switching off) a fresh window opens.
    EXPECT_EQ(call("set_voice_debug_console_enabled", {{"enabled", true}}),
              (Json{{"ok", true}, {"enabled", true}}));
    EXPECT_TRUE(shell.windows.window_exists("voice-debug"));
    // An empty list shows that the last switch-on took the path that opens a window, not the one
    // that brings an existing window forward.
    EXPECT_TRUE(shell.windows.revealed.empty());
}

TEST_F(DiagnosticsCommands, AWindowThatCannotBeMadeIsOpenFailedWithTheSystemsText) {
    // Makes the fake refuse to open a window; its text must come back unchanged as "message".
    shell.windows.open_error = "no display";
    EXPECT_EQ(
        call("set_voice_debug_console_enabled", {{"enabled", true}}),
        (Json{{"ok", false}, {"enabled", false}, {"reason", "open_failed"}, {"message", "no display"}}));
}

// A wrong type and a missing argument are failed calls, unlike a window that cannot open, which is
// a successful call whose result has "ok" false.
TEST_F(DiagnosticsCommands, TheConsoleSwitchTakesOnlyABoolean) {
    EXPECT_FALSE(shell.call("set_voice_debug_console_enabled", {{"enabled", "yes"}}).ok());
    EXPECT_FALSE(shell.call("set_voice_debug_console_enabled", Json::object()).ok());
    EXPECT_TRUE(shell.windows.opened.empty());
}

// Each log is measured on its own. The voice log would grow to 13 + 7 = 20 bytes, over the cap of
// 16, so it rotates; the client log reaches only 6 + 6 = 12 and stays in one file.
TEST(DiagnosticsCommandsWithASmallCap, RotateBothLogsAtTheirOwnSize) {
    ShellHarness shell;
    shell::CommandTable table;
    // Registering on an empty table lets the test pass its own cap.
    register_diagnostics_commands(table, shell.context, DiagnosticsOptions{.max_log_file_bytes = 16});
    // The reply is dropped because the files alone show the outcome.
    auto log = [&](const char* command, const Json& entry) {
        table.dispatch(command, {{"entry", entry}}, shell::Responder(command, [](const shell::Reply&) {}),
                       shell.workers);
    };
    log("voice_debug_log", "0123456789");  // 13 bytes with quotes and line feed
    log("client_debug_log", "abc");
    log("voice_debug_log", "next");
    log("client_debug_log", "def");
    auto logs = shell.temp.path() / "app.wrenhold.desktop" / "logs";
    EXPECT_EQ(read_file(logs / "voice-debug.log"), "\"next\"\n");
    EXPECT_EQ(read_file(logs / "voice-debug.log.1"), "\"0123456789\"\n");
    EXPECT_EQ(read_file(logs / "client-debug.log"), "\"abc\"\n\"def\"\n");
    EXPECT_FALSE(std::filesystem::exists(logs / "client-debug.log.1"));
}

TEST(VoiceDebugConsoleTest, APageTooLongForAnAddressIsInvalidUrl) {
    shell::testing::FakeWindowShell windows;
    // The page has as many bytes as the whole address may have, so the prefix in front pushes it
    // over the limit even though 'a' needs no encoding. The string must outlive the console, which
    // keeps only a view of it.
    std::string page(kMaxPageAddressLength, 'a');
    VoiceDebugConsole console(windows, page);
    EXPECT_EQ(console.set_enabled(true),
              (Json{{"ok", false}, {"enabled", false}, {"reason", "invalid_url"}}));
    EXPECT_TRUE(windows.opened.empty());
}

TEST(DataPageAddress, KeepsUnreservedCharactersAndEncodesEveryOtherByte) {
    EXPECT_EQ(data_page_address("aZ09-._~"), "data:text/html;charset=utf-8,aZ09-._~");
    // The character é is two bytes in UTF-8 and becomes %C3%A9, which shows that encoding works on
    // bytes, not on characters.
    EXPECT_EQ(data_page_address("<p class=\"x\">a b/é%</p>\n"),
              "data:text/html;charset=utf-8,%3Cp%20class%3D%22x%22%3Ea%20b%2F%C3%A9%25%3C%2Fp%3E%0A");
    // The explicit length is needed because a zero byte would otherwise end the string before
    // 0xFF.
    EXPECT_EQ(data_page_address(std::string("\0\xFF", 2)), "data:text/html;charset=utf-8,%00%FF");
}

TEST(ConsolePage, IsTheEmbeddedDocumentThatListensForVoiceEntries) {
    auto page = voice_debug_console_page();
    EXPECT_TRUE(page.starts_with("<!doctype html>"));
    // These pieces tie the page to the program: the event name must match the one the voice log
    // command sends, or the window would stay empty.
    for (const char* part : {"Wrenhold Voice Debug Console", "__WRENHOLD_SHELL__", "'voice-debug-entry'",
                             "Voice debug console ready", ">Clear<"}) {
        EXPECT_NE(page.find(part), std::string_view::npos) << part;
    }
}

}  // namespace
}  // namespace wrenhold::diagnostics
