/*
 * Drives a PublisherRunner with real child processes: each fixture writes a shell script that
 * plays the launcher, and a test starts it and watches what becomes of it. Results come back by
 * three routes, the JSON that start returns, the child table, and the events logged by the
 * recording window shell. A launcher's end reaches the log from outside the test's own call, so
 * tests wait for the stopped event before they read what depends on it. The clock, environment,
 * desktop and element probe are fakes, which keeps the outcome independent of the machine's
 * GStreamer. The last test stands apart and checks a plain rewrite of an argument list.
 */
#include "screenshare/publisher_runner.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "screenshare/tests/publisher_fixtures.hpp"

namespace wrenhold::screenshare {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// The host and the key are searched for in the status line and in /proc, so both must stay unlike
// anything else on the launcher's command line.
const Json kOptions = {{"captureMode", "monitor-dxgi"},
                       {"sourceId", "screen:0:0"},
                       {"includeAudio", false},
                       {"whip", {{"url", "https://media.example/whip"}, {"streamKey", "secret-key-42"}}}};

// Matches the stop of any publisher, since the payload is ignored; a test with more than one
// publisher has to check the id itself.
bool is_stopped(const std::string& event, const Json&) { return event == "native-whip-publisher-stopped"; }

// A Linux publisher over a fake launcher script, real processes and a
// recording window shell. Each fixture marks its launchers with its own
// value, so parallel tests never clean up each other's.
class PublisherFixture {
public:
    // Tests go on changing environment.values after construction, which works because the runner
    // looks at the environment when it starts a publisher.
    explicit PublisherFixture(const std::string& launcher_body, const GstProfile& profile = linux_profile()) {
        launcher = temp.path() / "bin" / "gst-launch-1.0";
        write_script(launcher, launcher_body);
        environment.values["WRENHOLD_GSTREAMER_BIN"] = launcher.string();
        environment.values["PATH"] = "/usr/bin:/bin";
        environment.values["DISPLAY"] = ":99";  // only checked, never reached: the desktop is a fake
        auto desktop = std::make_unique<FakeDesktop>();
        desktop->screens = {{0, 0, 1280, 720, true}};
        // The probe knows x264enc and nothing else, so the encoders installed on the machine play
        // no part.
        services = std::make_shared<ScreenshareServices>(ScreenshareDeps{
            profile, processes, environment, clock, no_folders(),
            std::make_unique<CountingProbe>(std::set<std::string>{"x264enc"}), std::move(desktop)});
        // The process id separates test programs that run at once, and the fixture's address
        // separates fixtures alive together in one program, as in the polite and stubborn pair
        // below.
        marker = "test-" + std::to_string(::getpid()) + "-" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this));
        // The marker is handed over twice: the runner puts it into each launcher's environment,
        // and the cleanup gets the same value to tell this fixture's launchers from others. The
        // two must match.
        runner = std::make_unique<PublisherRunner>(PublisherRunnerDeps{
            services, table, windows, processes, environment, clock,
            stale_publisher_cleanup(linux_profile(), processes, marker), marker, false, ids});
    }
    // The runner has to go while the table, windows and processes it was given still exist. Being
    // declared last it would go first anyway; the explicit reset keeps that true if members are
    // reordered.
    ~PublisherFixture() { runner.reset(); }

    // The table's own mutex is needed because entries also change outside the test's calls: a
    // launcher that exits by itself loses its entry while the test is only waiting.
    std::size_t table_size() {
        std::lock_guard lock(table.mutex);
        return table.entries.size();
    }
    // Gives 0 for an id that is not in the table. The entry goes away with the publisher, so a
    // test must take the pid before it stops anything.
    int pid_of(const std::string& id) {
        std::lock_guard lock(table.mutex);
        auto found = table.entries.find(id);
        return found == table.entries.end() ? 0 : found->second->child->pid();
    }
    // Keeps the log's order, so for a started publisher element 0 is the spawn line and the
    // launcher's own output follows.
    std::vector<Json> status_for(const std::string& id) {
        std::vector<Json> out;
        for (auto& payload : windows.log.named("native-whip-publisher-status")) {
            if (payload["publisherId"] == id) out.push_back(payload);
        }
        return out;
    }

    TempDir temp;
    fs::path launcher;
    MapEnvironment environment;
    FakeClock clock;
    posix::PosixProcessLauncher processes;
    RecordingWindowShell windows;
    shell::ChildTable table;
    // A counter of its own, so each fixture's first publisher is "-1".
    shell::IdCounter ids;
    std::shared_ptr<ScreenshareServices> services;
    std::string marker;
    std::unique_ptr<PublisherRunner> runner;
};

// With exec, sleep takes over the shell's process id, so the pid in the table is the sleeping
// process itself and a signal sent there ends it directly, with no child left over.
const char* kRunsUntilKilled = "exec sleep 600\n";

TEST(ScreensharePublisherRunner, StartReportsTheLauncherAndAMaskedStartLine) {
    PublisherFixture fixture(kRunsUntilKilled);
    Json started = fixture.runner->start(kOptions);
    ASSERT_EQ(started["ok"], true) << started.dump();
    const std::string id = started["publisherId"];
    // The id is the clock's time, a dash and the fixture's counter: a clock at 5000 would give
    // "5000-1".
    EXPECT_EQ(id, std::to_string(fixture.clock.now) + "-1");
    EXPECT_EQ(started["backend"], "gstreamer");
    EXPECT_EQ(started["gstPath"], fixture.launcher.string());
    EXPECT_EQ(started["captureMode"], "monitor-dxgi");
    EXPECT_EQ(started["sourceId"], "screen:0:0");
    // The arguments are built before the spawn, so their time cannot be the larger one. Equal
    // values are fine when both steps fall on the same clock reading.
    EXPECT_LE(started["argsBuiltMs"].get<std::int64_t>(), started["spawnElapsedMs"].get<std::int64_t>());
    EXPECT_TRUE(started["support"].is_object());
    EXPECT_EQ(fixture.table_size(), 1u);
    EXPECT_TRUE(process_alive(fixture.pid_of(id)));

    auto status = fixture.status_for(id);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0]["level"], "info");
    const std::string line = status[0]["message"];
    // The prefix stops just before the measured time, which differs from run to run.
    EXPECT_TRUE(line.starts_with("spawn gstreamer=" + fixture.launcher.string() + " args_built_ms=")) << line;
    EXPECT_NE(line.find(" args=ximagesrc "), std::string::npos) << line;
    // The line has to end at the timeout, so the endpoint is left out altogether and not shown in
    // a masked form.
    EXPECT_TRUE(line.ends_with(" whipsink name=whip use-link-headers=true timeout=8")) << line;
    EXPECT_EQ(line.find("secret-key-42"), std::string::npos);
    EXPECT_EQ(line.find("media.example"), std::string::npos);

    // Every local user can read a command line; only the same user can read
    // the environment, where the endpoint goes.
    const auto proc = fs::path("/proc") / std::to_string(fixture.pid_of(id));
    EXPECT_EQ(read_file(proc / "cmdline").find("secret-key-42"), std::string::npos);
    // Entries in environ are separated by NUL bytes and not by line breaks; searching for the name
    // together with the start of the value proves that both belong to one entry.
    EXPECT_NE(
        read_file(proc / "environ").find(std::string("WRENHOLD_WHIP_ENDPOINT=") + "https://media.example"),
        std::string::npos);
}

TEST(ScreensharePublisherRunner, ASecondStartEndsTheFirstWhichReportsItsEndOnce) {
    PublisherFixture fixture(kRunsUntilKilled);
    Json first = fixture.runner->start(kOptions);
    const int first_pid = fixture.pid_of(first["publisherId"]);
    Json second = fixture.runner->start(kOptions);
    ASSERT_EQ(second["ok"], true);

    // Nothing waits before this check, so the second start may return only once the first launcher
    // is gone. The stopped event may come later, which is why it gets a wait of its own.
    EXPECT_FALSE(process_alive(first_pid));
    const std::string first_id = first["publisherId"], second_id = second["publisherId"];
    EXPECT_TRUE(first_id.ends_with("-1"));
    EXPECT_TRUE(second_id.ends_with("-2"));
    ASSERT_TRUE(fixture.windows.log.wait_for(is_stopped));
    std::this_thread::sleep_for(500ms);  // a second stopped event would arrive within a poll or two
    auto stopped = fixture.windows.log.named("native-whip-publisher-stopped");
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0]["publisherId"], first_id);
    // Ended by the stop's request, not exited: there is no exit code to report.
    EXPECT_EQ(stopped[0]["code"], nullptr);
    // The sleeping launcher has no handler for SIGTERM, so the signal itself ends it and no
    // SIGKILL is needed.
    EXPECT_EQ(stopped[0]["signal"], SIGTERM);
    EXPECT_EQ(fixture.table_size(), 1u);
}

struct StopCase {
    // Also becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    std::string name;
    Json id;  // "<real>" is replaced with the running publisher's id
    bool stops;
};
// GoogleTest finds this by argument lookup and prints the case name in its messages; without it a
// failure would show the struct's raw bytes.
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class ScreensharePublisherStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(ScreensharePublisherStop, StopsWhatTheIdNames) {
    const auto& c = GetParam();
    PublisherFixture fixture(kRunsUntilKilled);
    Json started = fixture.runner->start(kOptions);
    const std::string id = started["publisherId"];
    const int pid = fixture.pid_of(id);
    // The real id holds the clock's time and a counter, so it is known only now and cannot be
    // written into the case list.
    fixture.runner->stop(c.id == "<real>" ? Json(id) : c.id);

    // Checked without a wait: stop has to return only after the process is gone.
    EXPECT_EQ(process_alive(pid), !c.stops);
    EXPECT_EQ(fixture.table_size(), c.stops ? 0u : 1u);
    if (c.stops) {
        ASSERT_TRUE(fixture.windows.log.wait_for(is_stopped));
        EXPECT_EQ(fixture.windows.log.named("native-whip-publisher-stopped")[0]["publisherId"], id);
    }
}

// Null, empty text and a number name no publisher, and the stop then applies to the running one.
// "1-999" has the shape of an id but matches nothing, so the publisher must live on and its table
// entry must stay.
INSTANTIATE_TEST_SUITE_P(Ids, ScreensharePublisherStop,
                         ::testing::Values(StopCase{"Null", nullptr, true}, StopCase{"EmptyText", "", true},
                                           StopCase{"NotText", 7, true}, StopCase{"RealId", "<real>", true},
                                           StopCase{"UnknownId", "1-999", false}),
                         [](const auto& info) { return info.param.name; });

TEST(ScreensharePublisherRunner, ALauncherThatFailsReportsItsMessagesAndExitCode) {
    // The pause before the exit gives the reader time to pass on the message while the launcher
    // still runs.
    PublisherFixture fixture("printf 'ERROR: no element \"whipsink\"\\n' >&2\nsleep 0.3\nexit 3\n");
    Json started = fixture.runner->start(kOptions);
    const std::string id = started["publisherId"];
    ASSERT_TRUE(fixture.windows.log.wait_for(is_stopped));
    auto stopped = fixture.windows.log.named("native-whip-publisher-stopped");
    // The whole object is compared, so an added key would fail too. A launcher that exits by
    // itself has a code and a null signal, the reverse of one ended by SIGTERM.
    EXPECT_EQ(stopped[0],
              Json({{"publisherId", id}, {"code", 3}, {"signal", nullptr}, {"at", fixture.clock.now}}));
    // The entry must be removed before the stopped event goes out, because nothing waits between
    // seeing the event and this check.
    EXPECT_EQ(fixture.table_size(), 0u);
    auto status = fixture.status_for(id);
    // One status is the spawn line, the other the launcher's error text.
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[1]["level"], "warn");
    EXPECT_EQ(status[1]["message"], "ERROR: no element \"whipsink\"\n");
}

TEST(ScreensharePublisherRunner, QuietChunksAreReportedOnlyInDebugMode) {
    // Each line comes in a read of its own: the pauses outlast the reader.
    const std::string body =
        "printf 'just chatter\\n' >&2\nsleep 0.3\nprintf 'whip resource created\\n' >&2\n"
        "sleep 0.3\nexit 0\n";
    // The empty value stands for a variable that is not set at all, while "0" is set but does not
    // switch debug mode on.
    for (auto [value, expected] :
         {std::pair{"", std::vector<std::string>{"whip resource created\n"}},
          std::pair{"YES", std::vector<std::string>{"just chatter\n", "whip resource created\n"}},
          std::pair{"0", std::vector<std::string>{"whip resource created\n"}}}) {
        PublisherFixture fixture(body);
        if (*value) fixture.environment.values["WRENHOLD_NATIVE_WHIP_DEBUG"] = value;
        const std::string id = fixture.runner->start(kOptions)["publisherId"];
        ASSERT_TRUE(fixture.windows.log.wait_for(is_stopped));
        // Output may still be on its way to the log when the stopped event is seen.
        std::this_thread::sleep_for(100ms);
        std::vector<std::string> messages;
        for (auto& status : fixture.status_for(id)) {
            // The spawn line has level "info", so this filter leaves only the launcher's output.
            if (status["level"] == "debug") messages.push_back(status["message"]);
        }
        EXPECT_EQ(messages, expected) << "WRENHOLD_NATIVE_WHIP_DEBUG=" << value;
    }
}

TEST(ScreensharePublisherRunner, TheLauncherGetsTheDebugSettingAndOurMarker) {
    PublisherFixture fixture("env >&2\nexit 0\n");
    // Outside debug mode, output without a known phrase is dropped, and the environment printed by
    // the script might never be reported.
    fixture.environment.values["WRENHOLD_NATIVE_WHIP_DEBUG"] = "1";
    const std::string id = fixture.runner->start(kOptions)["publisherId"];
    ASSERT_TRUE(fixture.windows.log.wait_for(is_stopped));
    std::this_thread::sleep_for(100ms);
    std::string all;
    // The output can arrive in several reads, and a break may fall inside a line, so the pieces
    // are joined before the search.
    for (auto& status : fixture.status_for(id)) all += status["message"].get<std::string>();
    EXPECT_NE(all.find("GST_DEBUG=2,webrtc-whip-signaller:3,webrtcbin:3,whipsink:3\n"), std::string::npos);
    EXPECT_NE(all.find("WRENHOLD_PUBLISHER_MARKER=" + fixture.marker + "\n"), std::string::npos);
}

// The options are checked before the running publisher is ended: a start without a URL fails, yet
// the first launcher keeps its process and no stopped event is logged.
TEST(ScreensharePublisherRunner, FailuresBeforeTheLauncherRunsLeaveRunningPublishersAlone) {
    PublisherFixture fixture(kRunsUntilKilled);
    const std::string id = fixture.runner->start(kOptions)["publisherId"];
    const int pid = fixture.pid_of(id);

    Json no_url = kOptions;
    no_url["whip"]["url"] = "";
    Json bad = fixture.runner->start(no_url);
    EXPECT_EQ(bad["ok"], false);
    EXPECT_EQ(bad["reason"], "bad-options");
    EXPECT_EQ(bad["message"], "Missing WHIP endpoint.");
    EXPECT_TRUE(bad["support"].is_object());
    EXPECT_TRUE(process_alive(pid));
    EXPECT_EQ(fixture.windows.log.named("native-whip-publisher-stopped").size(), 0u);
}

TEST(ScreensharePublisherRunner, WithoutGStreamerTheStartIsUnsupportedAndSilent) {
    // The Windows profile's fixed install folder cannot exist here.
    PublisherFixture fixture(kRunsUntilKilled, windows_profile());
    // The constructor sets this variable, so it is taken out afterwards; the launcher is looked up
    // at the start and not when the runner is built.
    fixture.environment.values.erase("WRENHOLD_GSTREAMER_BIN");
    Json unsupported = fixture.runner->start(kOptions);
    EXPECT_EQ(unsupported["ok"], false);
    EXPECT_EQ(unsupported["reason"], "unsupported");
    EXPECT_EQ(unsupported["message"], "WrenholdStreamer.exe or gst-launch-1.0.exe was not found.");
    EXPECT_EQ(unsupported["support"]["ok"], false);
    EXPECT_EQ(fixture.windows.log.named("native-whip-publisher-status").size(), 0u);
}

TEST(ScreensharePublisherRunner, ALauncherThatCannotStartIsReportedAndStillUsesAnId) {
    PublisherFixture fixture(kRunsUntilKilled);
    // The file still exists, so the lookup finds it and the spawn is the step that fails. With no
    // execute bit at all, even root cannot run it.
    fs::permissions(fixture.launcher, fs::perms::owner_read | fs::perms::owner_write);
    Json failed = fixture.runner->start(kOptions);
    EXPECT_EQ(failed["ok"], false);
    EXPECT_EQ(failed["reason"], "spawn-failed");
    EXPECT_TRUE(failed["message"].get<std::string>().starts_with("Failed to start GStreamer publisher: "));
    EXPECT_EQ(fixture.windows.log.named("native-whip-publisher-status").size(), 0u);

    fs::permissions(fixture.launcher, fs::perms::owner_all);
    // The failed start used up "-1", so the next one gets "-2" and no id is given out twice.
    EXPECT_TRUE(fixture.runner->start(kOptions)["publisherId"].get<std::string>().ends_with("-2"));
}

TEST(ScreensharePublisherRunner, ShutDownLeavesNoLauncherBehind) {
    PublisherFixture fixture(kRunsUntilKilled);
    const int pid = fixture.pid_of(fixture.runner->start(kOptions)["publisherId"]);
    fixture.runner->shut_down();
    EXPECT_FALSE(process_alive(pid));
    // Unlike the tests of stop, this one does not wait: the stopped event must be in the log by
    // the time shut_down returns.
    EXPECT_EQ(fixture.windows.log.named("native-whip-publisher-stopped").size(), 1u);
}

// A stop first asks the launcher to end, so that its WHIP sink can delete
// the resource; one that does not end in time is killed. The stand-ins say
// when their signal handling is in place, so that the stop cannot come first.
TEST(ScreensharePublisherRunner, AStopLetsTheLauncherEndByItselfWithinABound) {
    // The ready file is made after the trap is set, so its presence proves that the handler is in
    // place. The loop sleeps in short steps because a shell runs a trap only once its current
    // command ends; one long sleep would hold the handler back.
    PublisherFixture polite(
        "trap 'echo deleted > \"$0.done\"; exit 0' TERM\n: > \"$0.ready\"\nwhile :; do sleep 0.05; done\n");
    const std::string id = polite.runner->start(kOptions)["publisherId"];
    ASSERT_TRUE(wait_for_file(polite.launcher.string() + ".ready"));
    polite.runner->stop(Json(id));
    ASSERT_TRUE(polite.windows.log.wait_for(is_stopped));
    auto stopped = polite.windows.log.named("native-whip-publisher-stopped");
    // Code 0 comes from the script's own exit in the trap; a launcher ended by the signal would
    // have a null code.
    EXPECT_EQ(stopped[0]["code"], 0);
    EXPECT_EQ(read_file(polite.launcher.string() + ".done"), "deleted\n");

    // An ignored signal stays ignored in the commands a shell starts, so neither the shell nor its
    // sleep reacts to SIGTERM, and only SIGKILL can end them.
    PublisherFixture stubborn("trap '' TERM\n: > \"$0.ready\"\nsleep 600\n");
    const std::string other = stubborn.runner->start(kOptions)["publisherId"];
    const int pid = stubborn.pid_of(other);
    ASSERT_TRUE(wait_for_file(stubborn.launcher.string() + ".ready"));
    const auto began = std::chrono::steady_clock::now();
    stubborn.runner->stop(Json(other));
    // Real time is measured here, and the bound covers both the polite wait and the kill that
    // follows it.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
    EXPECT_FALSE(process_alive(pid));
    ASSERT_TRUE(stubborn.windows.log.wait_for(is_stopped));
    EXPECT_EQ(stubborn.windows.log.named("native-whip-publisher-stopped")[0]["signal"], SIGKILL);
}

// Linux names its own programs when nothing is found.
TEST(ScreensharePublisherRunner, TheUnsupportedMessageNamesThePlatformsPrograms) {
    GstProfile nowhere = linux_profile();
    // The machine may have GStreamer in a system folder. The profile's list, the variable and PATH
    // all have to point nowhere for the lookup to fail.
    nowhere.system_launchers = {"/nonexistent/gst-launch-1.0"};
    PublisherFixture fixture(kRunsUntilKilled, nowhere);
    fixture.environment.values["WRENHOLD_GSTREAMER_BIN"] = "/nonexistent/WrenholdStreamer";
    fixture.environment.values["PATH"] = "/nonexistent";
    Json unsupported = fixture.runner->start(kOptions);
    EXPECT_EQ(unsupported["reason"], "unsupported");
    EXPECT_EQ(unsupported["message"], "WrenholdStreamer or gst-launch-1.0 was not found.");
}

TEST(ScreensharePublisherTestSink, ReplacesTheWhipSinkAndTheAudioLink) {
    // The sink and its three settings turn into a fakesink with two settings of its own. The
    // closing "whip." refers to the sink by name, which no longer exists, so the audio branch gets
    // a separate fakesink.
    Arguments in = {"x", "!", "whipsink", "name=whip", "timeout=8", "whip-endpoint=\"e\"", "a", "!", "whip."};
    EXPECT_EQ(with_test_sink(in), (Arguments{"x", "!", "fakesink", "name=whipsink-test", "sync=false", "a",
                                             "!", "fakesink", "sync=false"}));
}

}  // namespace
}  // namespace wrenhold::screenshare
