/*
 * Checks how the JSON options of a start request become a capture target, how that target becomes
 * the helper's arguments and start line, and how capture ids are numbered. A table of option
 * objects goes through read_capture_target; the command line tests pass its result to
 * helper_arguments and then hand both to start_line. The id test sets a fake clock by hand, but
 * its counter comes from capture_ids(), which outlives the test, so the ids are compared with each
 * other and not with a fixed number.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "appaudio/capture_service.hpp"
#include "appaudio/capture_target.hpp"
#include "appaudio/helper_command_line.hpp"
#include "shell/tests/fakes.hpp"

namespace wrenhold::appaudio {
namespace {

using Json = nlohmann::ordered_json;

struct TargetCase {
    // Printed by PrintTo when a case fails; no check depends on it.
    const char* name;
    Json opts;
    // Expected result. nullopt stands both for an option that was not given and for one that was
    // rejected, because the target does not tell them apart.
    std::optional<std::uint32_t> process_id;
    std::optional<std::uint64_t> window_handle;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TargetCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

class AppAudioCaptureTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(AppAudioCaptureTarget, ReadsTheTargetFromTheStartOptions) {
    const auto& c = GetParam();
    auto target = read_capture_target(c.opts);
    EXPECT_EQ(target.process_id, c.process_id);
    EXPECT_EQ(target.window_handle, c.window_handle);
    // The optionals are tested for presence, not value: a stored 0 would count as capturable. That
    // is why the zero cases below expect nullopt.
    EXPECT_EQ(target.capturable(), c.process_id || c.window_handle);
}

// Unusable values give nullopt, never an error or a shortened number: "12a" does not become 12.
// The limits are tested on both sides: 18446744073709551615 is the largest 64-bit handle and one
// more is refused, and 4294967295 and 4294967296 do the same for the 32-bit process id.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppAudioCaptureTarget,
    ::testing::Values(
        TargetCase{"window", {{"sourceId", "window:123456:0"}}, std::nullopt, 123456},
        TargetCase{"window_without_tail", {{"sourceId", "window:77"}}, std::nullopt, 77},
        TargetCase{"window_plus_sign", {{"sourceId", "window:+77:0"}}, std::nullopt, 77},
        TargetCase{"screen", {{"sourceId", "screen:0:0"}}, std::nullopt, std::nullopt},
        TargetCase{"bare_prefix", {{"sourceId", "window:"}}, std::nullopt, std::nullopt},
        TargetCase{"zero_window", {{"sourceId", "window:0:0"}}, std::nullopt, std::nullopt},
        TargetCase{"minus_sign", {{"sourceId", "window:-5:0"}}, std::nullopt, std::nullopt},
        TargetCase{"letters", {{"sourceId", "window:12a:0"}}, std::nullopt, std::nullopt},
        TargetCase{"plus_alone", {{"sourceId", "window:+:0"}}, std::nullopt, std::nullopt},
        TargetCase{
            "beyond_64_bits", {{"sourceId", "window:18446744073709551616:0"}}, std::nullopt, std::nullopt},
        TargetCase{"largest_handle",
                   {{"sourceId", "window:18446744073709551615"}},
                   std::nullopt,
                   18446744073709551615ull},
        TargetCase{"prefix_case_matters", {{"sourceId", "Window:5:0"}}, std::nullopt, std::nullopt},
        TargetCase{"process_and_window", {{"sourceId", "window:9:0"}, {"processId", 42}}, 42, 9},
        TargetCase{"process_alone", {{"processId", 42}}, 42, std::nullopt},
        TargetCase{"process_zero", {{"processId", 0}}, std::nullopt, std::nullopt},
        TargetCase{"process_negative", {{"processId", -3}}, std::nullopt, std::nullopt},
        TargetCase{"process_fraction", {{"processId", 4.5}}, std::nullopt, std::nullopt},
        TargetCase{"process_as_text", {{"processId", "42"}}, std::nullopt, std::nullopt},
        TargetCase{"process_beyond_32_bits", {{"processId", 4294967296ull}}, std::nullopt, std::nullopt},
        TargetCase{"process_largest", {{"processId", 4294967295ull}}, 4294967295u, std::nullopt},
        TargetCase{"source_not_text", {{"sourceId", 5}}, std::nullopt, std::nullopt},
        TargetCase{"null_options", Json(nullptr), std::nullopt, std::nullopt},
        TargetCase{"array_options", Json::array({1, 2}), std::nullopt, std::nullopt}));

// With both ids present only --pid reaches the helper, while the start line still shows hwnd=9
// beside processId=42.
TEST(AppAudioHelperCommandLine, PrefersTheProcessAndReportsBothInTheStartLine) {
    auto target = read_capture_target({{"sourceId", "window:9:0"}, {"processId", 42}});
    auto arguments = helper_arguments(target);
    EXPECT_EQ(arguments,
              (std::vector<std::string>{"--format", "f32le", "--sample-rate", "48000", "--channels", "2",
                                        "--include-child-processes", "--pid", "42"}));
    EXPECT_EQ(start_line("/opt/helper", target, arguments),
              "info: spawn helper=/opt/helper sourceId=window:9:0 hwnd=9 processId=42 args=--format f32le "
              "--sample-rate 48000 --channels 2 --include-child-processes --pid 42");
}

TEST(AppAudioHelperCommandLine, UsesTheWindowWhenNoProcessIsUsable) {
    auto target = read_capture_target({{"sourceId", "window:123456:0"}, {"processId", 0}});
    auto arguments = helper_arguments(target);
    // Seven fixed arguments come first, so the flag is at index 7 and its value at 8. The size is
    // asserted because the indexing below would otherwise run past the end.
    ASSERT_EQ(arguments.size(), 9u);
    EXPECT_EQ(arguments[7], "--hwnd");
    EXPECT_EQ(arguments[8], "123456");
    EXPECT_EQ(start_line("h", target, arguments),
              "info: spawn helper=h sourceId=window:123456:0 hwnd=123456 processId=null args=--format f32le "
              "--sample-rate 48000 --channels 2 --include-child-processes --hwnd 123456");
}

TEST(AppAudioCaptureId, ClockMillisecondsThenAProcessWideCounter) {
    shell::testing::FakeClock clock;
    clock.now = 1767225600000;
    auto first = shell::next_child_id(clock, capture_ids());
    auto second = shell::next_child_id(clock, capture_ids());
    ASSERT_TRUE(first.starts_with("1767225600000-"));
    // Reads the digits after the first dash, which works as long as the clock part has no minus
    // sign of its own.
    auto counter = [](const std::string& id) { return std::stoull(id.substr(id.find('-') + 1)); };
    // Only the step of one is checked, since other tests in this process may already have drawn
    // from the same counter.
    EXPECT_EQ(counter(second), counter(first) + 1);

    clock.now = -5;  // a clock before 1970 reads as 0
    EXPECT_TRUE(shell::next_child_id(clock, capture_ids()).starts_with("0-"));
}

}  // namespace
}  // namespace wrenhold::appaudio
