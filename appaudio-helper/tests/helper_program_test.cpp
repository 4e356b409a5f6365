// The helper's start-up refusals, run as a program: status and error line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/child_process.hpp"

namespace wrenhold::appaudio_helper {
namespace {

using testing_support::TestChild;

// One refused start. The environment entries steer the helper into a particular failure, and the
// line is expected without its newline.
struct RefusalCase {
    std::string name;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    std::string line;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

class AppAudioHelperRefusal : public testing::TestWithParam<RefusalCase> {};

// Waits for the exit before looking at the output, so both streams are complete when they are
// checked.
TEST_P(AppAudioHelperRefusal, PrintsTheLineAndExitsWithOne) {
    const RefusalCase& refusal = GetParam();
    std::vector<std::string> argv{testing_support::helper_program_path()};
    argv.insert(argv.end(), refusal.arguments.begin(), refusal.arguments.end());
    TestChild::Options options;
    options.capture_stdout = true;
    options.capture_stderr = true;
    options.environment = refusal.environment;
    TestChild helper = TestChild::start(argv, options);
    EXPECT_EQ(helper.wait(std::chrono::seconds(20)), 1);
    // Searches for the line instead of comparing the whole text, so other diagnostics may surround
    // it. The added newline ensures that nothing follows on the same line.
    EXPECT_NE(helper.stderr_text().find(refusal.line + "\n"), std::string::npos) << helper.stderr_text();
    char byte = 0;
    // A read of 0 means end of file: the helper closed its output without writing a byte.
    EXPECT_EQ(read(helper.stdout_fd(), &byte, 1), 0) << "nothing may reach standard output";
}

// The rows fail at successive stages: reading arguments, resolving a window, connecting to the
// audio server. The window is given in decimal and reported in hexadecimal, 12345 being 0x3039.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppAudioHelperRefusal,
    testing::Values(
        RefusalCase{"PidAsLastArgument", {"--pid"}, {}, "error: --pid <pid> or --hwnd <hwnd> is required"},
        RefusalCase{"PidWithoutDigits", {"--pid", "abc"}, {}, "error: invalid value for --pid: \"abc\""},
        RefusalCase{"WindowWithoutDisplay",
                    {"--hwnd", "12345"},
                    {{"DISPLAY", ":4242"}},
                    "error: could not resolve HWND 0x3039 to a process id"},
        RefusalCase{"NoAudioServer",
                    {"--pid", "1"},
                    {{"PULSE_SERVER", "unix:/nonexistent/wrenhold/native"}},
                    "error: could not connect to the audio server: Connection refused"}));

}  // namespace
}  // namespace wrenhold::appaudio_helper
