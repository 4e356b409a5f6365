/*
 * Checks the memory snapshot at three levels: the pure conversion on made-up process lists, the
 * same conversion on a real process tree, and the command that serves it to pages. The real tree
 * is this test program with a shell and two sleeping processes below it, started and killed by the
 * fixture, and its figures are compared with the kernel's own. The command tests swap the memory
 * service in the harness's context, then dispatch by name and look at the reply.
 */
#include "diagnostics/app_metrics.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <thread>

#include "shell/tests/fakes.hpp"
#include "wrenhold/posix/posix_process.hpp"
#include "wrenhold/posix/proc_process_tree_memory.hpp"

namespace wrenhold::diagnostics {
namespace {

using Json = nlohmann::ordered_json;
using platform::ProcessMemory;

// Unsigned 64-bit, so the sizes built from it below are whole bytes: kMiB / 20 is 52428, just
// under 0.05 MiB, and one byte more tips the rounding up to 0.1.
constexpr std::uint64_t kMiB = 1048576;

// The total is the sum of the rounded rows: 300.0 + 100.3 + 0.1 + 0.0 = 400.4. The input is out of
// order, so the sort has to move the second process to the front.
TEST(AppMetricsSnapshot, SortsLargestFirstInMebibytesWithOneDecimal) {
    std::vector<ProcessMemory> tree = {
        {.pid = 10, .name = "wrenhold-desktop", .resident_bytes = 100 * kMiB + kMiB / 4},  // 100.25 -> 100.3
        {.pid = 11, .name = "QtWebEngineProcess", .resident_bytes = 300 * kMiB},
        {.pid = 12, .name = "QtWebEngineProcess", .resident_bytes = kMiB / 20 + 1},  // just past 0.05 -> 0.1
        {.pid = 13, .name = "sh", .resident_bytes = 0},
    };
    auto snapshot = app_metrics_snapshot(tree, 1'700'000'000'123);
    const Json expected = {
        {"at", 1'700'000'000'123},
        {"count", 4},
        {"totalMB", 400.4},
        {"rows",
         {{{"pid", 11},
           {"type", "QtWebEngineProcess"},
           {"name", "QtWebEngineProcess"},
           {"memMB", 300.0},
           {"cpu", 0}},
          {{"pid", 10},
           {"type", "wrenhold-desktop"},
           {"name", "wrenhold-desktop"},
           {"memMB", 100.3},
           {"cpu", 0}},
          {{"pid", 12},
           {"type", "QtWebEngineProcess"},
           {"name", "QtWebEngineProcess"},
           {"memMB", 0.1},
           {"cpu", 0}},
          {{"pid", 13}, {"type", "sh"}, {"name", "sh"}, {"memMB", 0.0}, {"cpu", 0}}}},
    };
    EXPECT_EQ(snapshot, expected);
    // The JSON comparison treats 0 and 0.0 as equal; comparing the text also pins how each number
    // is written.
    EXPECT_EQ(snapshot.dump(), expected.dump());
}

// The pids 3, 1, 2 are in no sorted order, so a tie broken by pid in either direction would show.
TEST(AppMetricsSnapshot, EqualRowsKeepTheTreeOrder) {
    std::vector<ProcessMemory> tree = {{.pid = 3, .name = "a", .resident_bytes = kMiB},
                                       {.pid = 1, .name = "b", .resident_bytes = kMiB},
                                       {.pid = 2, .name = "c", .resident_bytes = kMiB}};
    auto rows = app_metrics_snapshot(tree, 0)["rows"];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["pid"], 3);
    EXPECT_EQ(rows[1]["pid"], 1);
    EXPECT_EQ(rows[2]["pid"], 2);
}

TEST(AppMetricsSnapshot, TheEmptySnapshotHasNoRows) {
    EXPECT_EQ(empty_app_metrics(42).dump(), R"({"at":42,"count":0,"totalMB":0,"rows":[]})");
    // An empty list goes through the floating-point total and prints 0.0, while the fixed empty
    // snapshot holds the integer 0.
    EXPECT_EQ(app_metrics_snapshot({}, 42).dump(), R"({"at":42,"count":0,"totalMB":0.0,"rows":[]})");
}

// The resident set of a process as the kernel reports it in its status file.
std::optional<double> vm_rss_mb(std::uint32_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    // Reads the first word of each line and skips the rest until the wanted key turns up. The
    // figure is in KiB, so 102400 gives 100.0.
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    // Reached when the file cannot be opened, as for a process that has ended, or has no such
    // line; the caller then skips its comparison.
    return std::nullopt;
}

// A child shell with two children of its own, under this test program.
class RealTree : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ProcessSpec spec;
        spec.program = "/bin/sh";
        // The shell prints the pid of each background sleep, and the final wait keeps it alive as
        // their parent while the test looks at the tree.
        spec.args = {"-c", "sleep 30 & echo $!; sleep 30 & echo $!; wait"};
        auto spawned = launcher_.spawn(spec);
        ASSERT_TRUE(spawned) << spawned.error().message;
        child_ = std::move(spawned.value());
        std::string out;
        std::array<char, 256> buffer{};
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // A read may return only part of the output, so reading goes on until both pid lines are
        // complete; the deadline is checked before each read.
        while (std::count(out.begin(), out.end(), '\n') < 2) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            auto count = child_->read_stdout(buffer);
            ASSERT_TRUE(count && *count > 0) << "the shell ended early";
            out.append(buffer.data(), *count);
        }
        // Cuts the output at its line feeds: "123\n456\n" gives 123 and 456.
        for (std::size_t at = 0; at < out.size();) {
            auto end = out.find('\n', at);
            grandchildren_.insert(static_cast<std::uint32_t>(std::stoul(out.substr(at, end - at))));
            at = end + 1;
        }
    }
    void TearDown() override {
        // The sleeps are killed by pid, since ending the shell alone could leave them running for
        // the rest of their 30 seconds.
        for (auto pid : grandchildren_) ::kill(static_cast<pid_t>(pid), SIGKILL);
        // Empty when the spawn failed: googletest calls TearDown even after a fatal failure in
        // SetUp.
        if (child_) {
            (void)child_->terminate();
            child_->wait();
        }
    }

    posix::PosixProcessLauncher launcher_;
    std::unique_ptr<platform::ChildProcess> child_;
    std::set<std::uint32_t> grandchildren_;
};

// The tree is only required to contain the four known processes, not to equal them, so other
// children of this program do no harm.
TEST_F(RealTree, TheSnapshotOfThisProgramHoldsItsWholeTreeAndItsSum) {
    posix::ProcProcessTreeMemory memory;
    auto self = platform::current_process_id();
    auto tree = memory.tree(self);
    ASSERT_TRUE(tree) << tree.error().message;
    auto snapshot = app_metrics_snapshot(*tree, 1);

    std::set<std::uint32_t> pids;
    double sum = 0;
    for (const auto& row : snapshot["rows"]) {
        auto pid = row["pid"].get<std::uint32_t>();
        pids.insert(pid);
        sum += row["memMB"].get<double>();
        // Within a mebibyte of the kernel's own figure (memory moves a little between reads).
        if (auto rss = vm_rss_mb(pid)) {
            EXPECT_NEAR(row["memMB"].get<double>(), *rss, 1.0) << pid;
        }
    }
    EXPECT_TRUE(pids.contains(self));
    EXPECT_TRUE(pids.contains(static_cast<std::uint32_t>(child_->pid())));
    for (auto pid : grandchildren_) EXPECT_TRUE(pids.contains(pid)) << pid;
    EXPECT_EQ(snapshot["count"].get<std::size_t>(), snapshot["rows"].size());
    // Both sides add the same rounded rows; the tolerance covers the last rounding of the total
    // and floating-point residue.
    EXPECT_NEAR(snapshot["totalMB"].get<double>(), sum, 0.05);
    EXPECT_GT(snapshot["totalMB"].get<double>(), 0.0);

    // The command answers with the same tree.
    shell::testing::ShellHarness shell;
    shell.context.platform.process_memory = &memory;
    auto table = shell::build_command_table(shell.context);
    std::optional<shell::Reply> reply;
    table.dispatch("get_app_metrics", Json::object(),
                   shell::Responder("get_app_metrics", [&](const shell::Reply& r) { reply = r; }),
                   shell.workers);
    // Checked straight after dispatch, so the harness's workers must have run the command by the
    // time dispatch returns.
    ASSERT_TRUE(reply && reply->ok());
    std::set<std::uint32_t> answered;
    for (const auto& row : (**reply)["rows"]) answered.insert(row["pid"].get<std::uint32_t>());
    for (auto pid : grandchildren_) EXPECT_TRUE(answered.contains(pid)) << pid;
    // The reply is stamped from the harness's clock, not the real one, which makes an exact
    // comparison possible.
    EXPECT_EQ((**reply)["at"], shell.clock.now);
}

TEST(AppMetricsCommand, WithoutAProcessTreeServiceIsTheEmptySnapshot) {
    shell::testing::ShellHarness shell;
    auto reply = shell.call("get_app_metrics");
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(*reply, empty_app_metrics(shell.clock.now));
}

// Stands for a service that is present but cannot read the tree, the other way into the empty
// snapshot besides a null pointer.
class FailingTree final : public platform::ProcessTreeMemory {
public:
    Result<std::vector<ProcessMemory>> tree(std::uint32_t) override { return fail("no /proc here"); }
};

TEST(AppMetricsCommand, AFailedReadIsTheEmptySnapshot) {
    shell::testing::ShellHarness shell;
    FailingTree failing;
    // The context keeps a bare pointer, so the fake is a local that lives until the test ends.
    shell.context.platform.process_memory = &failing;
    auto table = shell::build_command_table(shell.context);
    std::optional<shell::Reply> reply;
    table.dispatch("get_app_metrics", Json::object(),
                   shell::Responder("get_app_metrics", [&](const shell::Reply& r) { reply = r; }),
                   shell.workers);
    ASSERT_TRUE(reply && reply->ok());
    EXPECT_EQ(**reply, empty_app_metrics(shell.clock.now));
}

}  // namespace
}  // namespace wrenhold::diagnostics
