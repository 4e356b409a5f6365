// The life of a supervised child, the same table of cases for both kinds of
// child the shell runs: a publisher's launcher and a capture session's
// helper, each driven through its own service with a shell script as child.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "appaudio/tests/capture_harness.hpp"
#include "screenshare/publisher_runner.hpp"
#include "screenshare/tests/publisher_fixtures.hpp"

namespace wrenhold::shell {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Signal 0 delivers nothing and only checks that the process exists. The test for a positive pid
// matters because kill(0, 0) addresses the caller's own process group and would succeed, and
// pid_of() returns 0 for a missing child. An ended child that nobody has waited for still counts
// as alive.
bool process_alive(int pid) { return pid > 0 && ::kill(pid, 0) == 0; }

// Names of this process's threads, as the system shows them.
std::vector<std::string> thread_names() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/self/task", error)) {
        // A thread may end between the listing and this open; the name then stays empty and
        // matches none that the test looks for.
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

// One kind of child, behind the service the shell runs it with.
class SupervisedUser {
public:
    virtual ~SupervisedUser() = default;
    // Starts a child running `script` (sh); returns its id.
    virtual std::string start(const std::string& script) = 0;
    virtual void stop(const std::string& id) = 0;
    // What the shell's exit clean-up runs.
    virtual void quit() = 0;
    // Decides whether End::KilledIfQuittingStopsIt means Killed or Running for this kind.
    virtual bool quitting_stops_children() const = 0;
    // The signal that ends a child that does nothing about it when stopped:
    // publishers are first asked to end (so their WHIP resource goes too).
    virtual int stop_signal() const = 0;
    virtual std::string thread_prefix() const = 0;
    virtual std::string start_line_prefix() const = 0;
    virtual std::chrono::milliseconds exit_poll() const = 0;
    // The clock reading that must form the first half of every id the service hands out.
    virtual std::int64_t now_ms() const = 0;
    virtual fs::path script_path() const = 0;
    virtual ChildTable& table() = 0;
    virtual std::vector<Json> status(const std::string& id) = 0;
    virtual std::vector<Json> stopped(const std::string& id) = 0;

    // Waits until the condition holds, or 10 s have passed.
    static bool wait_until(const std::function<bool()>& done) {
        // Counts pauses rather than time: 1000 rounds of 10 ms, to which the time spent in done()
        // is added, and then one last check.
        for (auto waited = 0ms; waited < 10s; waited += 10ms) {
            if (done()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return done();
    }

    int pid_of(const std::string& id) {
        // The lock covers the pid query too, since a waiter may remove the entry at any moment. An
        // id that is not in the table gives 0, which is how the test recognises a child that was
        // stopped or has ended.
        std::lock_guard lock(table().mutex);
        auto found = table().entries.find(id);
        return found == table().entries.end() ? 0 : found->second->child->pid();
    }
};

class PublisherUser : public SupervisedUser {
public:
    PublisherUser() {
        using namespace screenshare::testing;
        launcher_ = temp_.path() / "bin" / "gst-launch-1.0";
        // Names the file that start() writes, so the runner spawns the test's script in place of
        // the real GStreamer launcher.
        environment_.values["WRENHOLD_GSTREAMER_BIN"] = launcher_.string();
        environment_.values["PATH"] = "/usr/bin:/bin";
        environment_.values["DISPLAY"] = ":99";  // only checked: the desktop is a fake
        auto desktop = std::make_unique<FakeDesktop>();
        desktop->screens = {{0, 0, 1280, 720, true}};
        auto services = std::make_shared<screenshare::ScreenshareServices>(screenshare::ScreenshareDeps{
            screenshare::linux_profile(), processes_, environment_, clock_, no_folders(),
            std::make_unique<CountingProbe>(std::set<std::string>{"x264enc"}), std::move(desktop)});
        // Contains this process's id, so that test runs going on side by side have different
        // markers.
        const std::string marker = "supervised-" + std::to_string(::getpid());
        runner_ = std::make_unique<screenshare::PublisherRunner>(screenshare::PublisherRunnerDeps{
            services, table_, windows_, processes_, environment_, clock_,
            screenshare::stale_publisher_cleanup(screenshare::linux_profile(), processes_, marker), marker});
    }

    std::string start(const std::string& script) override {
        // Every start overwrites the same file, so it must hold the new script before the runner
        // spawns it.
        screenshare::testing::write_script(launcher_, script);
        const Json options = {{"sourceId", "screen:0:0"},
                              {"includeAudio", false},
                              {"whip", {{"url", "https://media.example/whip"}, {"streamKey", "k"}}}};
        // A result without an id becomes an empty string, which the id check in the test then
        // rejects.
        return runner_->start(options).value("publisherId", "");
    }
    void stop(const std::string& id) override { runner_->stop(id); }
    void quit() override { runner_->shut_down(); }
    bool quitting_stops_children() const override { return true; }
    int stop_signal() const override { return SIGTERM; }
    std::string thread_prefix() const override { return "whip"; }
    std::string start_line_prefix() const override { return "spawn gstreamer=" + launcher_.string(); }
    std::chrono::milliseconds exit_poll() const override { return 200ms; }
    std::int64_t now_ms() const override { return clock_.now; }
    fs::path script_path() const override { return launcher_; }
    ChildTable& table() override { return table_; }
    std::vector<Json> status(const std::string& id) override {
        return of(id, windows_.log.named("native-whip-publisher-status"));
    }
    std::vector<Json> stopped(const std::string& id) override {
        return of(id, windows_.log.named("native-whip-publisher-stopped"));
    }

private:
    // Keeps the order in which the events were recorded, which the test needs to find the start
    // line at index 0.
    static std::vector<Json> of(const std::string& id, const std::vector<Json>& payloads) {
        std::vector<Json> found;
        for (const auto& payload : payloads) {
            if (payload["publisherId"] == id) found.push_back(payload);
        }
        return found;
    }

    testing::TempDir temp_;
    fs::path launcher_;
    screenshare::testing::MapEnvironment environment_;
    testing::FakeClock clock_;
    posix::PosixProcessLauncher processes_;
    screenshare::testing::RecordingWindowShell windows_;
    ChildTable table_;
    // Declared last and so destroyed first, while the table, window shell, clock and launcher that
    // it was given still exist.
    std::unique_ptr<screenshare::PublisherRunner> runner_;
};

class CaptureUser : public SupervisedUser {
public:
    std::string start(const std::string& script) override {
        harness_.write_helper(script);
        return harness_.start({{"processId", 1}}).value("captureId", "");
    }
    void stop(const std::string& id) override { harness_.stop(id); }
    void quit() override { harness_.cleanup.run(); }
    bool quitting_stops_children() const override { return false; }
    int stop_signal() const override { return SIGKILL; }
    std::string thread_prefix() const override { return "audio"; }
    std::string start_line_prefix() const override {
        return "info: spawn helper=" + harness_.helper_path().string();
    }
    std::chrono::milliseconds exit_poll() const override { return 20ms; }
    std::int64_t now_ms() const override { return harness_.clock.now; }
    fs::path script_path() const override { return harness_.helper_path(); }
    ChildTable& table() override { return harness_.state->capture_sessions; }
    std::vector<Json> status(const std::string& id) override {
        return harness_.windows.payloads("app-audio-capture-status", id);
    }
    std::vector<Json> stopped(const std::string& id) override {
        return harness_.windows.payloads("app-audio-capture-stopped", id);
    }

private:
    // Must stay above harness_, which is built with it and has to be destroyed before it.
    posix::PosixProcessLauncher launcher_;
    appaudio::testing::CaptureHarness harness_{launcher_};
};

enum class Step { None, Stop, StopAfterItsEnd, Quit };
// The last value is no outcome of its own: the test turns it into Killed or Running before it
// checks anything.
enum class End { Running, Killed, ExitedWithCode3, KilledIfQuittingStopsIt };

// One row of the table: the script to run, what is done to the child, and how the child must have
// ended afterwards.
struct LifecycleCase {
    std::string name;
    std::string script;
    Step step;
    End end;
    // Text that a status event after the start line carries; empty for none.
    std::string output;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
// contents.
void PrintTo(const LifecycleCase& c, std::ostream* out) { *out << c.name; }

using UserFactory = std::function<std::unique_ptr<SupervisedUser>()>;

struct UserKind {
    std::string name;
    UserFactory make;
};

void PrintTo(const UserKind& kind, std::ostream* out) { *out << kind.name; }

// Holds factories rather than users, so that each test gets a fresh service and table.
const std::vector<UserKind> kUsers = {
    {"Publisher", [] { return std::unique_ptr<SupervisedUser>(std::make_unique<PublisherUser>()); }},
    {"CaptureSession", [] { return std::unique_ptr<SupervisedUser>(std::make_unique<CaptureUser>()); }},
};

// The grandchild keeps both pipes open long after its parent is gone.
const char kGrandchildHoldsThePipes[] = "sleep 30 &\necho $! > \"$0.grandchild\"\nexec sleep 30\n";

// The exec replaces the shell with sleep, so the pid in the table is that of the sleeping process
// and a signal ends it directly. In the scripts that exit by themselves, the 0.3 s pause keeps the
// child running while the test looks up its pid.
const std::vector<LifecycleCase> kCases = {
    {"StartsAndRuns", "exec sleep 30\n", Step::None, End::Running, ""},
    {"ReportsWhatItWrites", "echo 'error: disk full' >&2\nexec sleep 30\n", Step::None, End::Running,
     "error: disk full"},
    {"StopEndsIt", "exec sleep 30\n", Step::Stop, End::Killed, ""},
    {"DiesAlone", "echo 'error: no device' >&2\nsleep 0.3\nexit 3\n", Step::None, End::ExitedWithCode3,
     "error: no device"},
    {"ALateStopChangesNothing", "sleep 0.3\nexit 3\n", Step::StopAfterItsEnd, End::ExitedWithCode3, ""},
    {"QuitEndsItOrLetsItRun", "exec sleep 30\n", Step::Quit, End::KilledIfQuittingStopsIt, ""},
    {"QuitDoesNotWaitForAGrandchildHoldingThePipes", kGrandchildHoldsThePipes, Step::Quit,
     End::KilledIfQuittingStopsIt, ""},
};

// TearDown runs before the members are destroyed, so leftover processes are killed while the user
// still exists.
class SupervisedLifecycle : public ::testing::TestWithParam<std::tuple<UserKind, LifecycleCase>> {
protected:
    void TearDown() override {
        // Most scripts write no such file; the stream then fails to open and the loop adds
        // nothing.
        std::ifstream grandchild(grandchild_file_);
        for (int pid = 0; grandchild >> pid;) leftovers_.push_back(pid);
        for (int pid : leftovers_) {
            if (process_alive(pid)) ::kill(pid, SIGKILL);
        }
    }
    // Children that may outlive the test, and where a script notes its own child.
    std::vector<int> leftovers_;
    fs::path grandchild_file_;
    std::unique_ptr<SupervisedUser> user_;
};

// Starts a child, checks its id, start line, output and thread names, applies the step, and then
// compares the reports, the process and the table with the expected end.
TEST_P(SupervisedLifecycle, ReportsTheEndOnceAndNeverHoldsQuitting) {
    const auto& [kind, c] = GetParam();
    user_ = kind.make();
    auto& user = user_;

    // Matches "$0.grandchild" in the script, where $0 is the path the script was run by.
    grandchild_file_ = user->script_path().string() + ".grandchild";
    const std::string id = user->start(c.script);
    // With the clock at 1000, "1000-1" and "1000-12" pass, while "1000-0" and an empty id fail.
    ASSERT_TRUE(std::regex_match(id, std::regex(std::to_string(user->now_ms()) + "-[1-9][0-9]*"))) << id;
    const int pid = user->pid_of(id);
    ASSERT_GT(pid, 0);
    // Noted straight away, so that TearDown can still kill the child when a later assertion leaves
    // the test early.
    leftovers_.push_back(pid);

    // The start line comes first, before anything the child writes.
    auto status = user->status(id);
    // Fatal, because the next check reads the first element and the output search below starts at
    // the second.
    ASSERT_FALSE(status.empty());
    EXPECT_TRUE(status[0]["message"].get<std::string>().starts_with(user->start_line_prefix()))
        << status[0].dump();
    if (!c.output.empty()) {
        EXPECT_TRUE(user->wait_until([&] {
            auto all = user->status(id);
            // Skips the start line, so that only a later event can supply the expected text.
            return std::any_of(all.begin() + 1, all.end(), [&](const Json& s) {
                return s["message"].get<std::string>().find(c.output) != std::string::npos;
            });
        })) << "no status event carries "
            << c.output;
    }

    // Each thread is named after its job while the child runs.
    if (c.end != End::ExitedWithCode3) {
        // Children that exit by themselves are left out, as their threads may be gone before the
        // look-up. The longest name here, "audio-waiter", has 12 characters and so fits the 15
        // that Linux keeps, which allows comparing whole names.
        for (const auto& job : {"-waiter", "-stderr"}) {
            const std::string thread = user->thread_prefix() + job;
            EXPECT_TRUE(user->wait_until([&] {
                auto names = thread_names();
                return std::find(names.begin(), names.end(), thread) != names.end();
            })) << "no thread named "
                << thread;
        }
    }

    auto stopped_arrived = [&] { return user->wait_until([&] { return !user->stopped(id).empty(); }); };
    switch (c.step) {
        case Step::None:
            break;
        case Step::Stop:
            user->stop(id);
            break;
        case Step::StopAfterItsEnd:
            // The entry is removed before the stopped event is sent, so once the event is here the
            // stop is sure to find no child.
            ASSERT_TRUE(stopped_arrived());
            user->stop(id);
            break;
        case Step::Quit: {
            const auto began = std::chrono::steady_clock::now();
            user->quit();
            // The limit leaves room for two waits of 2 s, one for a child to end and one for its
            // report, yet is far below the 30 s for which the grandchild holds the pipes.
            EXPECT_LT(std::chrono::steady_clock::now() - began, 5s)
                << "quitting waited for the child's pipes";
            break;
        }
    }
    End end = c.end;
    // Quitting kills a publisher's child but leaves a capture session's helper running, so the
    // same row expects different ends.
    if (end == End::KilledIfQuittingStopsIt) {
        end = user->quitting_stops_children() ? End::Killed : End::Running;
    }
    if (end != End::Running) {
        ASSERT_TRUE(stopped_arrived());
    }
    // Long enough for a second report to arrive, were there one.
    std::this_thread::sleep_for(user->exit_poll() * 3);

    // Read after three poll periods, 600 ms for the publisher and 60 ms for the capture session.
    const auto stopped = user->stopped(id);
    switch (end) {
        case End::Running:
            // The message is evaluated only when the check fails, that is when the vector has an
            // element for front() to return.
            EXPECT_TRUE(stopped.empty()) << stopped.front().dump();
            EXPECT_TRUE(process_alive(pid));
            EXPECT_EQ(user->pid_of(id), pid) << "a running child stays in the table";
            break;
        case End::Killed:
        case End::ExitedWithCode3:
            ASSERT_EQ(stopped.size(), 1u);
            // Exactly one of the two fields is set: a killed child has a null code and signal 15
            // (publisher) or 9 (capture session), while a child that exits by itself has code 3
            // and a null signal.
            EXPECT_EQ(stopped[0]["code"], end == End::Killed ? Json(nullptr) : Json(3));
            EXPECT_EQ(stopped[0]["signal"], end == End::Killed ? Json(user->stop_signal()) : Json(nullptr));
            // Also shows that the child was waited for, since a zombie would still answer signal
            // 0.
            EXPECT_FALSE(process_alive(pid));
            EXPECT_EQ(user->pid_of(id), 0) << "an ended child leaves the table";
            break;
        // Not reached, because the value was replaced above; it keeps the switch complete.
        case End::KilledIfQuittingStopsIt:
            break;
    }
}

// Two kinds times seven cases make 14 tests.
INSTANTIATE_TEST_SUITE_P(BothKinds, SupervisedLifecycle,
                         ::testing::Combine(::testing::ValuesIn(kUsers), ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             // Gives names such as Publisher_StopEndsIt. GoogleTest requires them
                             // to be unique and accepts only letters, digits and underscores,
                             // which new rows in both tables must respect.
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace wrenhold::shell
