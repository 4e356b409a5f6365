#include "diagnostics/powershell_app_metrics.hpp"

#include <gtest/gtest.h>

#include "diagnostics/app_metrics.hpp"
#include "shell/tests/fakes.hpp"
#include "shell/tests/stand_in_powershell.hpp"
#include "wrenhold/win32/powershell_process_tree_memory.hpp"

namespace wrenhold::diagnostics {
namespace {

using Json = nlohmann::ordered_json;
using platform::CompletedProcess;

// Builds a process that ended by itself with the given exit code; the case that ended by a signal
// sets its status by hand instead.
CompletedProcess completed(int code, std::string out) {
    CompletedProcess done;
    done.status.code = code;
    done.stdout_text = std::move(out);
    return done;
}

constexpr const char* kSnapshot =
    R"({"at":1700000000000,"count":1,"totalMB":12.5,"rows":[{"pid":7,"type":"WrenholdDesktop","name":"WrenholdDesktop","memMB":12.5,"cpu":0}]})";

struct OutputCase {
    std::string name;
    Result<CompletedProcess> done;
    Json expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const OutputCase& param, std::ostream* out) { *out << param.name; }

class AppMetricsOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(AppMetricsOutput, IsTheScriptsJsonOrTheEmptySnapshot) {
    // The 99 is the fallback time: it shows up in the empty snapshot, while a parsed snapshot
    // keeps the script's own "at".
    EXPECT_EQ(parse_app_metrics(GetParam().done, 99), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, AppMetricsOutput,
    ::testing::Values(
        OutputCase{"the_snapshot_as_it_is", completed(0, kSnapshot), Json::parse(kSnapshot)},
        OutputCase{"surrounding_white_space_is_trimmed",
                   completed(0, std::string("\r\n ") + kSnapshot + "\r\n"), Json::parse(kSnapshot)},
        OutputCase{"any_json_value_passes", completed(0, "[1,2]"), Json::array({1, 2})},
        OutputCase{"a_start_failure", Result<CompletedProcess>(fail("powershell not found")),
                   empty_app_metrics(99)},
        OutputCase{"a_non_zero_exit", completed(1, kSnapshot), empty_app_metrics(99)},
        OutputCase{"ended_by_a_signal",
                   [] {
                       // No exit code is set here, so the signal alone must be enough to reject
                       // the result.
                       CompletedProcess done;
                       done.status.signal = 9;
                       return Result<CompletedProcess>(done);
                   }(),
                   empty_app_metrics(99)},
        OutputCase{"output_that_is_not_utf8", completed(0, std::string("{\"a\":\"\xFF\"}")),
                   empty_app_metrics(99)},
        OutputCase{"output_that_is_not_json", completed(0, "WARNING: something"), empty_app_metrics(99)},
        OutputCase{"no_output", completed(0, ""), empty_app_metrics(99)}));

using shell::testing::StandInPowerShell;

TEST(PowerShellAppMetrics, RunsTheScriptAndAnswersWithItsOutput) {
    // The stand-in checks that the whole script arrives as the fourth argument.
    StandInPowerShell powershell(
        std::string("case \"$4\" in *'$root = 31'*'-Compress'*) ;; *) exit 9 ;; esac\n") +
        "printf '%s\\r\\n' '" + kSnapshot + "'");
    shell::testing::FakeClock clock;
    EXPECT_EQ(powershell_app_metrics(powershell, clock, 31), Json::parse(kSnapshot));
    ASSERT_TRUE(powershell.asked);
    EXPECT_EQ(powershell.asked->program, "powershell");
}

TEST(PowerShellAppMetrics, AFailingScriptIsTheEmptySnapshotAtTheClocksTime) {
    StandInPowerShell powershell("echo 'Get-CimInstance : Access denied.' >&2; exit 1");
    shell::testing::FakeClock clock;
    // The time comes from the fake clock, since a failed script supplies none.
    EXPECT_EQ(powershell_app_metrics(powershell, clock, 31), empty_app_metrics(clock.now));
}

// The Windows services hand the script's rows to the same snapshot the Linux
// tree walk feeds, so the page sees the script's numbers unchanged.
TEST(PowerShellProcessTreeMemory, TheScriptsRowsMakeTheSameSnapshot) {
    constexpr const char* kTwoRows =
        R"({"at":1,"count":2,"totalMB":130.8,"rows":[)"
        R"({"pid":40,"type":"QtWebEngineProcess","name":"QtWebEngineProcess","memMB":118.3,"cpu":0},)"
        R"({"pid":31,"type":"WrenholdDesktop","name":"WrenholdDesktop","memMB":12.5,"cpu":0}]})";
    StandInPowerShell powershell(std::string("case \"$4\" in *'$root = 31'*) ;; *) exit 9 ;; esac\n") +
                                 "printf '%s\\r\\n' '" + kTwoRows + "'");
    win32::PowerShellProcessTreeMemory memory(powershell);
    auto rows = memory.tree(31);
    // Stops here on failure, because the lines below dereference the rows.
    ASSERT_TRUE(rows) << rows.error().message;
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[1].pid, 31u);
    EXPECT_EQ((*rows)[1].name, "WrenholdDesktop");
    auto expected = Json::parse(kTwoRows);
    // The rows carry no time, so the snapshot takes the 77 passed in and the script's 1 has to be
    // replaced. The total is worked out again from the rows: 118.3 + 12.5 = 130.8.
    expected["at"] = 77;
    EXPECT_EQ(app_metrics_snapshot(*rows, 77), expected);
}

}  // namespace
}  // namespace wrenhold::diagnostics
