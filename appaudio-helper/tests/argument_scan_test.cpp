/*
 * Checks the command-line scanner with a table of argument lists, each paired with either the
 * options or the exact error line it must give. accepted() and refused() build the rows, and one
 * parameterized test runs scan_arguments() on each row and compares the outcome. A separate test
 * goes to the decimal readers directly to pin their behaviour at the edges of the integer types.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/capture_options.hpp"

namespace wrenhold::appaudio_helper {
namespace {

// One row of the table. An empty error means that the scan must succeed. The arguments are views,
// so their text has to outlive the case; the string literals used below do.
struct ScanCase {
    std::string name;
    std::vector<std::string_view> arguments;
    CaptureOptions expected;
    std::optional<std::string> error;
};

// The default parameters double as the expected defaults of the scanner: a row that passes only
// --pid still checks for 48000 Hz, 2 channels, no window handle and no child processes.
ScanCase accepted(std::string name, std::vector<std::string_view> arguments, std::uint32_t pid,
                  std::uint64_t hwnd = 0, std::int32_t rate = 48000, std::int32_t channels = 2,
                  bool include_children = false) {
    return {std::move(name), std::move(arguments),
            CaptureOptions{pid, hwnd, rate, channels, include_children}, std::nullopt};
}

// The options here are only a filler, because the test does not compare them once an error is
// expected.
ScanCase refused(std::string name, std::vector<std::string_view> arguments, std::string error) {
    return {std::move(name), std::move(arguments), CaptureOptions{}, std::move(error)};
}

// GoogleTest finds this overload by argument-dependent lookup and prints the readable name when a
// case fails.
void PrintTo(const ScanCase& scan_case, std::ostream* out) { *out << scan_case.name; }

// Shared by the rows in which no usable target remains: nothing given, --pid without a value, or
// both ids zero.
const std::string required = "error: --pid <pid> or --hwnd <hwnd> is required";

class AppAudioHelperArgumentScan : public testing::TestWithParam<ScanCase> {};

TEST_P(AppAudioHelperArgumentScan, ReadsOptionsAsTheShellAndOthersPassThem) {
    const ScanCase& expected = GetParam();
    const ArgumentScan scan = scan_arguments(expected.arguments);
    // Comparing the optionals covers both directions: an unexpected error fails an accepted row,
    // and a missing or differently worded one fails a refused row.
    EXPECT_EQ(scan.error_line, expected.error);
    if (expected.error) return;
    EXPECT_EQ(scan.options.target_process_id, expected.expected.target_process_id);
    EXPECT_EQ(scan.options.window_handle, expected.expected.window_handle);
    EXPECT_EQ(scan.options.sample_rate, expected.expected.sample_rate);
    EXPECT_EQ(scan.options.channels, expected.expected.channels);
    EXPECT_EQ(scan.options.include_child_processes, expected.expected.include_child_processes);
}

// Numbers that fit their type but lie outside the supported range are clamped, as 1000 Hz becomes
// 8000, while a number too large for the type is refused, as with 99999999999. An option takes the
// next argument as its value even if that looks like an option, so "--hwnd --pid 3" fails on
// "--pid". The last valid repeat wins, yet an unreadable value is an error even when a good one
// follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppAudioHelperArgumentScan,
    testing::Values(
        accepted("ShellCommandLine",
                 {"--format", "f32le", "--sample-rate", "48000", "--channels", "2",
                  "--include-child-processes", "--pid", "4242"},
                 4242, 0, 48000, 2, true),
        accepted("RateBelowRangeClampsTo8000", {"--pid", "1", "--sample-rate", "1000"}, 1, 0, 8000),
        accepted("RateAboveRangeClampsTo192000", {"--pid", "1", "--sample-rate", "500000"}, 1, 0, 192000),
        accepted("ZeroChannelsBecomeOne", {"--pid", "1", "--channels", "0"}, 1, 0, 48000, 1),
        accepted("NegativeChannelsBecomeOne", {"--pid", "1", "--channels", "-3"}, 1, 0, 48000, 1),
        accepted("TwelveChannelsBecomeEight", {"--pid", "1", "--channels", "12"}, 1, 0, 48000, 8),
        accepted("ClampAfterTheWholeLine", {"--channels", "99", "--pid", "1", "--channels", "6"}, 1, 0, 48000,
                 6),
        refused("PidAsLastArgumentIsIgnored", {"--pid"}, required), refused("NothingGiven", {}, required),
        refused("ZeroPidAndZeroHandle", {"--pid", "0", "--hwnd", "0"}, required),
        accepted("DigitsThenLettersReadTheDigits", {"--pid", "12abc"}, 12),
        accepted("LeadingSpaceAndPlusSign", {"--pid", "  +77"}, 77),
        accepted("WindowHandleAlone", {"--hwnd", "123456789012"}, 0, 123456789012u),
        accepted("PidZeroWithHandleUsesHandle", {"--pid", "0", "--hwnd", "99"}, 0, 99),
        accepted("PidWithHandleKeepsBoth", {"--hwnd", "99", "--pid", "42"}, 42, 99),
        accepted("RepeatedOptionOverrides", {"--pid", "5", "--pid", "6"}, 6),
        accepted("UnknownAndWrongCaseIgnored", {"--PID", "5", "--verbose", "--pid", "8"}, 8),
        refused("ValueMayLookLikeAnOption", {"--hwnd", "--pid", "3"},
                "error: invalid value for --hwnd: \"--pid\""),
        refused("PidWithoutDigits", {"--pid", "abc"}, "error: invalid value for --pid: \"abc\""),
        refused("PidBeyond32Bits", {"--pid", "4294967296"}, "error: invalid value for --pid: \"4294967296\""),
        refused("NegativePidIsNotWrapped", {"--pid", "-5"}, "error: invalid value for --pid: \"-5\""),
        refused("RateBeyond32Bits", {"--pid", "1", "--sample-rate", "99999999999"},
                "error: invalid value for --sample-rate: \"99999999999\""),
        refused("EmptyChannels", {"--pid", "1", "--channels", ""},
                "error: invalid value for --channels: \"\""),
        refused("BadValueLaterOverriddenStillRefused", {"--pid", "x", "--pid", "4"},
                "error: invalid value for --pid: \"x\"")));

TEST(AppAudioHelperDecimal, ReadsTheWholeSignedRange) {
    // Both ends of the range must be readable. The magnitude of the minimum is one more than
    // INT32_MAX, so negating a value read as a positive int32 would not do.
    EXPECT_EQ(read_signed_decimal("-2147483648", INT32_MIN, INT32_MAX), INT32_MIN);
    EXPECT_EQ(read_signed_decimal("2147483647", INT32_MIN, INT32_MAX), INT32_MAX);
    EXPECT_EQ(read_signed_decimal("-2147483649", INT32_MIN, INT32_MAX), std::nullopt);
    EXPECT_EQ(read_unsigned_decimal("18446744073709551615", UINT64_MAX), UINT64_MAX);
    // One past the maximum must give an empty result and not wrap round to 0.
    EXPECT_EQ(read_unsigned_decimal("18446744073709551616", UINT64_MAX), std::nullopt);
    // A minus sign is accepted on an unsigned value only when the number is zero; the table above
    // has -5 refused. A sign without digits is no number.
    EXPECT_EQ(read_unsigned_decimal("-0", UINT32_MAX), 0u);
    EXPECT_EQ(read_unsigned_decimal("+", UINT32_MAX), std::nullopt);
}

}  // namespace
}  // namespace wrenhold::appaudio_helper
