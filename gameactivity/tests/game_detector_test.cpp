/*
 * Drives the detector through its commands and checks replies, stored settings, events and the
 * life of its poll thread. Switching on scans within the call and sends one event, then the poll
 * thread scans after each period and sends one event per scan; many waits therefore skip the first
 * event to reach a periodic one. Tests that must not see a periodic scan set the period to an
 * hour. Thread counts come from the names of this process's threads, so a poll thread left over
 * from one test would disturb the next.
 */
#include <gtest/gtest.h>

#include <future>

#include "gameactivity/tests/detector_fixture.hpp"
#include "wrenhold/win32/powershell_process_list.hpp"

namespace wrenhold::gameactivity {
namespace {

using namespace testing;
using platform::ListedProcess;
using win32::kMaxProcessQueryOutput;
using win32::parse_process_query;

// The letter case differs from the catalog's "r5apex.exe", so a match also shows that the listed
// spelling reaches the page.
const std::vector<ListedProcess> kApexRunning = {{"explorer.exe", 10, 4}, {"R5Apex.exe", 1700000000, 4242}};

const Json kApexActivity = {{"activityType", "Playing"},
                            {"activityText", "Apex Legends"},
                            {"activityStartedAt", 1700000000},
                            {"processName", "R5Apex.exe"},
                            {"processId", 4242}};

// Exit code 0 leaves the output text as the one thing for the parser to object to.
platform::CompletedProcess json_output(std::string text) {
    platform::CompletedProcess done;
    done.status.code = 0;
    done.stdout_text = std::move(text);
    return done;
}

std::function<bool(const Json&)> with_status(const std::string& status) {
    // Captured by value, as the returned function outlives the argument.
    return [status](const Json& state) { return state["status"] == status; };
}

// The clock is not moved here, so "updatedAt" is the fixture's initial time, stamped without any
// scan.
TEST(GameDetector, StartsSwitchedOffWithItsStartTime) {
    ScriptedProcessList processes;
    DetectorHarness shell(&processes);
    EXPECT_EQ(shell.call("get_game_activity_state"), (Json{{"supported", true},
                                                           {"enabled", false},
                                                           {"status", "disabled"},
                                                           {"activity", nullptr},
                                                           {"lastError", nullptr},
                                                           {"updatedAt", 1'700'000'000'000}}));
    EXPECT_EQ(processes.calls(), 0);
    EXPECT_FALSE(shell.state->settings.read(&shell::DesktopSettings::game_activity_enabled));
}

struct OutcomeCase {
    std::string name;
    Result<std::vector<ListedProcess>> listed;
    // Merged over the common members; "updatedAt" is added by the test, as it is the same for all
    // outcomes.
    Json expected;  // the members that differ between outcomes
};

void PrintTo(const OutcomeCase& param, std::ostream* out) { *out << param.name; }

class SwitchingOn : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(SwitchingOn, ScansAtOnceAndSendsOneEvent) {
    ScriptedProcessList processes;
    processes.set(GetParam().listed);
    // With an hour to the first periodic scan, the one event found below must come from the
    // switch-on itself.
    DetectorHarness shell(&processes, {.poll_period = std::chrono::hours(1)});
    // Moved after the detector was built, so that the start time cannot pass for the time of the
    // scan.
    shell.clock.now = 1'700'000'123'456;

    Json state = shell.call("set_game_activity_enabled", {{"enabled", true}});
    Json expected = {{"supported", true}, {"enabled", true}};
    expected.update(GetParam().expected);
    expected["updatedAt"] = 1'700'000'123'456;
    EXPECT_EQ(state, expected);
    // The event carries the same state as the reply, down to the time.
    EXPECT_EQ(shell.windows.payloads(), std::vector<Json>{state});
    EXPECT_EQ(shell.call("get_game_activity_state"), state);
    EXPECT_NE(shell.settings_text().find("\"gameActivityEnabled\": true"), std::string::npos);
}

// The refused listing is JSON that breaks off. Its expected message comes from the same parser, so
// the case checks that the text is passed on unchanged, not how it is worded.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SwitchingOn,
    ::testing::Values(
        OutcomeCase{"a_game",
                    kApexRunning,
                    {{"status", "active"}, {"activity", kApexActivity}, {"lastError", nullptr}}},
        OutcomeCase{"no_game",
                    std::vector<ListedProcess>{{"explorer.exe", 10, 4}},
                    {{"status", "idle"}, {"activity", nullptr}, {"lastError", nullptr}}},
        OutcomeCase{"a_failed_listing",
                    fail("Access denied."),
                    {{"status", "error"}, {"activity", nullptr}, {"lastError", "Access denied."}}},
        OutcomeCase{"a_refused_listing",
                    parse_process_query(json_output("[{\"Name\":")),
                    {{"status", "error"},
                     {"activity", nullptr},
                     {"lastError", parse_process_query(json_output("[{\"Name\":")).error().message}}}),
    [](const auto& info) { return info.param.name; });

TEST(GameDetector, SwitchingOffAnswersAtOnceAndSendsNothingMore) {
    ScriptedProcessList processes;
    processes.set(kApexRunning);
    DetectorHarness shell(&processes);
    shell.call("set_game_activity_enabled", {{"enabled", true}});
    // Skips the event of the switch-on, so the one found was sent by the poll thread.
    ASSERT_TRUE(shell.windows.wait_for(with_status("active"), 1)) << "the poll thread sends its scans";

    shell.clock.now = 1'700'000'999'000;
    EXPECT_EQ(shell.call("set_game_activity_enabled", {{"enabled", false}}),
              (Json{{"supported", true},
                    {"enabled", false},
                    {"status", "disabled"},
                    {"activity", nullptr},
                    {"lastError", nullptr},
                    {"updatedAt", 1'700'000'999'000}}));
    // Counted after the reply, so events up to the switch-off are in the baseline and any later
    // one fails the test.
    auto events_at_switch_off = shell.windows.payloads().size();
    // The poll thread ends at its next wake-up, and says nothing on the way out.
    ASSERT_TRUE(eventually([&] { return poll_threads() == 0; }));
    std::this_thread::sleep_for(100ms);  // five poll periods
    EXPECT_EQ(shell.windows.payloads().size(), events_at_switch_off);
    EXPECT_EQ(shell.call("get_game_activity_state")["status"], "disabled");
    EXPECT_NE(shell.settings_text().find("\"gameActivityEnabled\": false"), std::string::npos);
}

TEST(GameDetector, KeepsPollingThroughFailedAndRefusedListings) {
    ScriptedProcessList processes;
    // One byte over the limit, so the size alone is enough for a refusal.
    processes.set(parse_process_query(json_output(std::string(kMaxProcessQueryOutput + 1, '['))));
    DetectorHarness shell(&processes);
    Json first = shell.call("set_game_activity_enabled", {{"enabled", true}});
    ASSERT_EQ(first["status"], "error");
    EXPECT_NE(first["lastError"].get<std::string>().find("refused"), std::string::npos);

    processes.set(fail("The RPC server is unavailable."));
    // The listing is replaced while the poll thread runs, and the message, unlike the status,
    // tells this failure from the refusal before it.
    ASSERT_TRUE(shell.windows.wait_for(
        [](const Json& s) { return s["lastError"] == "The RPC server is unavailable."; }, 1));
    processes.set(kApexRunning);
    // An "active" state cannot stem from the earlier scans, which all failed, so skipping more
    // events is not needed.
    auto recovered = shell.windows.wait_for(with_status("active"), 1);
    ASSERT_TRUE(recovered);
    EXPECT_EQ((*recovered)["lastError"], nullptr) << "each scan starts afresh";
    EXPECT_EQ((*recovered)["activity"], kApexActivity);
    processes.set(std::vector<ListedProcess>{});
    EXPECT_TRUE(shell.windows.wait_for(with_status("idle"), 1));
}

TEST(GameDetector, PollsEveryPeriodCountedFromTheEndOfTheLastScan) {
    ScriptedProcessList processes;
    DetectorHarness shell(&processes, {.poll_period = std::chrono::milliseconds(150)});
    // Taken before the call: the poll thread starts its sleep inside it.
    auto switched_on = std::chrono::steady_clock::now();
    shell.call("set_game_activity_enabled", {{"enabled", true}});
    // Event 0 is the switch-on's own scan, event 1 the first periodic one.
    ASSERT_TRUE(shell.windows.wait_for(with_status("idle"), 1, 2s));
    auto first_poll = std::chrono::steady_clock::now() - switched_on;
    // The measured time also includes the switch-on call, so it cannot come out shorter than the
    // sleep. The upper limit is wide to allow for a busy machine.
    EXPECT_GE(first_poll, 150ms);
    EXPECT_LT(first_poll, 1500ms);
    // Every periodic scan sends an event, also when only "updatedAt" moved.
    shell.clock.now += 5;
    // Skip 2 asks for the second periodic scan, which starts a full period after the first and so
    // reads the moved clock: 1'700'000'000'000 + 5.
    auto next = shell.windows.wait_for(with_status("idle"), 2, 2s);
    ASSERT_TRUE(next);
    EXPECT_EQ((*next)["updatedAt"], 1'700'000'000'005);
}

TEST(GameDetector, InvalidatingScansAtOnceWithoutAnEvent) {
    ScriptedProcessList processes;
    DetectorHarness shell(&processes, {.poll_period = std::chrono::hours(1)});

    // Although nothing is listed while switched off, the state still gets a new time.
    shell.clock.now = 1'700'000'000'100;
    EXPECT_EQ(shell.call("invalidate_game_activity_catalog"), (Json{{"ok", true},
                                                                    {"state",
                                                                     {{"supported", true},
                                                                      {"enabled", false},
                                                                      {"status", "disabled"},
                                                                      {"activity", nullptr},
                                                                      {"lastError", nullptr},
                                                                      {"updatedAt", 1'700'000'000'100}}}}));
    EXPECT_EQ(processes.calls(), 0) << "switched off, nothing is listed";

    shell.call("set_game_activity_enabled", {{"enabled", true}});
    // Set after the switch-on scan, which saw an empty list, so "active" can come from nothing but
    // the new scan.
    processes.set(kApexRunning);
    Json answer = shell.call("invalidate_game_activity_catalog");
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["state"]["status"], "active");
    EXPECT_EQ(answer["state"]["activity"], kApexActivity);
    EXPECT_EQ(shell.windows.payloads().size(), 1u) << "only the switch-on sent one";
}

TEST(GameDetector, DetectingKeepsTheGameShownBefore) {
    ScriptedProcessList processes;
    processes.set(kApexRunning);
    DetectorHarness shell(&processes, {.poll_period = std::chrono::hours(1)});
    shell.call("set_game_activity_enabled", {{"enabled", true}});

    // The first switch-on made call 1, so the repeated one becomes call 2 and stays inside list().
    processes.hold_from(2);
    // Needs its own thread, because the command blocks until the listing returns.
    std::thread again([&] { shell.call("set_game_activity_enabled", {{"enabled", true}}); });
    ASSERT_TRUE(processes.wait_calls(2));
    // Answers while the scan is held, which shows that reading the state does not wait for a
    // listing.
    Json detecting = shell.call("get_game_activity_state");
    // Released before any check, so that a failing check cannot leave the thread blocked.
    processes.release();
    again.join();
    EXPECT_EQ(detecting["status"], "detecting");
    EXPECT_EQ(detecting["activity"], kApexActivity);
}

TEST(GameDetector, AScanUnderWayWhenSwitchedOffDoesNotSwitchBackOn) {
    ScriptedProcessList processes;
    processes.set(kApexRunning);
    DetectorHarness shell(&processes);
    // Call 1 is the switch-on's scan and must pass, or the next line would block the test.
    processes.hold_from(2);  // the first periodic scan
    shell.call("set_game_activity_enabled", {{"enabled", true}});
    ASSERT_TRUE(processes.wait_calls(2));

    // Returns although the poll thread is still held inside its listing.
    Json off = shell.call("set_game_activity_enabled", {{"enabled", false}});
    auto events_at_switch_off = shell.windows.payloads().size();
    // The scan now ends with a game in its result, which must neither change the state nor be
    // sent.
    processes.release();
    ASSERT_TRUE(eventually([] { return poll_threads() == 0; }));
    EXPECT_EQ(off["status"], "disabled");
    Json after = shell.call("get_game_activity_state");
    EXPECT_EQ(after["status"], "disabled");
    EXPECT_EQ(after["enabled"], false);
    EXPECT_EQ(shell.windows.payloads().size(), events_at_switch_off);
}

TEST(GameDetector, NeverRunsMoreThanOnePollThread) {
    ScriptedProcessList processes;
    DetectorHarness shell(&processes, {.poll_period = std::chrono::milliseconds(1)});
    // The counter sees the whole process, so a thread still leaving from an earlier test would be
    // counted against this one.
    ASSERT_TRUE(eventually([] { return poll_threads() == 0; })) << "threads of earlier tests are gone";
    int most = 0;
    for (int round = 0; round < 200; ++round) {
        // Even rounds switch on and odd ones off. Round 199 is odd, so the loop ends switched off.
        shell.call("set_game_activity_enabled", {{"enabled", round % 2 == 0}});
        // Half a period, so that the toggles meet the poll thread at different points of its sleep
        // and scan.
        if (round % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
        most = std::max(most, poll_threads());
    }
    EXPECT_LE(most, 1);
    shell.call("set_game_activity_enabled", {{"enabled", true}});
    // Whatever the interleaving, the last switch-on has a poll thread behind it.
    auto before = processes.calls();
    EXPECT_TRUE(processes.wait_calls(before + 3, 2s));
    EXPECT_EQ(poll_threads(), 1);
}

TEST(GameDetector, SwitchingOffAndOnWithinOneSleepKeepsTheSleepingThread) {
    ScriptedProcessList processes;
    // Long enough for the three calls below to fall within the thread's first sleep.
    DetectorHarness shell(&processes, {.poll_period = std::chrono::milliseconds(300)});
    shell.call("set_game_activity_enabled", {{"enabled", true}});
    shell.call("set_game_activity_enabled", {{"enabled", false}});
    shell.call("set_game_activity_enabled", {{"enabled", true}});
    EXPECT_TRUE(eventually([] { return poll_threads() == 1; }));
    // Skips the events of the two switch-ons to reach a periodic one.
    EXPECT_TRUE(shell.windows.wait_for(with_status("idle"), 2, 2s)) << "the sleeping thread polls on";
}

TEST(GameDetector, ExitEndsTheSleepingPollThreadAtOnce) {
    ScriptedProcessList processes;
    // Far longer than the limits below, so a thread that slept out its period would fail both of
    // them.
    DetectorHarness shell(&processes, {.poll_period = std::chrono::seconds(15)});
    shell.call("set_game_activity_enabled", {{"enabled", true}});
    ASSERT_TRUE(eventually([] { return poll_threads() == 1; }));

    auto started = std::chrono::steady_clock::now();
    shell.cleanup.run();
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, 50ms);
    // The thread is detached and cannot be joined, so its end is polled for.
    EXPECT_TRUE(eventually([] { return poll_threads() == 0; }, 500ms));

    // A page that still switches on after the clean-up gets its answer, but no thread.
    EXPECT_EQ(shell.call("set_game_activity_enabled", {{"enabled", true}})["enabled"], true);
    // Gives a thread started by mistake time to appear before the count.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(poll_threads(), 0);
}

// A scan whose script never ends (held here until the listing is stopped):
// the quit ends it and goes on within its bound, and nothing is sent after.
TEST(GameDetector, ExitStopsAScanUnderWayAndThenSendsNothing) {
    ScriptedProcessList processes;
    DetectorHarness shell(&processes);
    processes.hold_from(2);
    shell.call("set_game_activity_enabled", {{"enabled", true}});
    ASSERT_TRUE(processes.wait_calls(2));
    auto events_before = shell.windows.payloads().size();

    std::promise<void> cleaned;
    // The clean-up runs on its own thread so that its duration can be bounded; a call from here
    // would hang the test if the clean-up did.
    std::thread exit([&] {
        shell.cleanup.run();
        cleaned.set_value();
    });
    bool in_time = cleaned.get_future().wait_for(platform::kQuitWaitBound) == std::future_status::ready;
    processes.release();  // only so that a failing run ends
    exit.join();
    EXPECT_TRUE(in_time) << "the quit waited for a scan that does not end";
    auto events_after_exit = shell.windows.payloads().size();
    // The scan that was stopped may still send one last event during the clean-up.
    EXPECT_LE(events_after_exit, events_before + 1);
    // Three periods of the fixture's default 20 ms, in which a surviving poll thread would send
    // again.
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(shell.windows.payloads().size(), events_after_exit);
    EXPECT_TRUE(eventually([] { return poll_threads() == 0; }, 500ms));
}

TEST(GameDetector, WithoutAProcessListEveryScanIsAnError) {
    // A null list is accepted on construction and comes out as a state with an error text, not as
    // a rejected command.
    DetectorHarness shell(nullptr, {.poll_period = std::chrono::hours(1)});
    Json state = shell.call("set_game_activity_enabled", {{"enabled", true}});
    EXPECT_EQ(state["status"], "error");
    EXPECT_TRUE(state["lastError"].is_string());
}

TEST(GameDetector, SwitchNeedsABoolean) {
    ScriptedProcessList processes;
    DetectorHarness shell(&processes);
    // Covers a missing key, a wrong type and an explicit null.
    for (const Json& args : {Json::object(), Json{{"enabled", "yes"}}, Json{{"enabled", nullptr}}}) {
        EXPECT_TRUE(shell.call("set_game_activity_enabled", args).contains("rejected")) << args.dump();
    }
    // The arguments are turned down before the detector acts, so no scan took place.
    EXPECT_EQ(processes.calls(), 0);
    EXPECT_EQ(shell.call("get_game_activity_state")["status"], "disabled");
}

}  // namespace
}  // namespace wrenhold::gameactivity
