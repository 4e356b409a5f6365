/*
 * Tests how a Windows window handle is turned into a process id through PowerShell. The pieces are
 * checked first: the script text built for a handle, and the strict reading of what a finished
 * script printed. A last test joins them by running PowerShellDesktop against a shell script that
 * takes the place of powershell.
 */
#include <gtest/gtest.h>

#include "screenshare/powershell_desktop.hpp"
#include "screenshare/tests/screenshare_fakes.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::screenshare {
namespace {

using testing::TempDir;
using testing::write_script;

TEST(ScreenshareWindowProcess, ScriptDeclaresTheLookupForTheGivenHandle) {
    auto script = window_process_script(1311372);
    EXPECT_NE(script.find("class WrenholdWindowPid"), std::string::npos);
    EXPECT_NE(script.find("GetWindowThreadProcessId"), std::string::npos);
    EXPECT_NE(script.find("[IntPtr]::new([Int64]1311372)"), std::string::npos);
    // The placeholder must be gone, or PowerShell would receive a script without a usable handle.
    EXPECT_EQ(script.find("__WINDOW_HANDLE__"), std::string::npos);
}

struct OutputCase {
    std::string name;
    int code;
    std::string output;
    std::optional<std::uint32_t> pid;
};
void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

class ScreenshareWindowProcessOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ScreenshareWindowProcessOutput, ReadsOnlyAPositive32BitNumber) {
    const auto& c = GetParam();
    platform::CompletedProcess done{{c.code, std::nullopt}, c.output, ""};
    EXPECT_EQ(parse_window_process(done), c.pid);
}

// The bounds matter most: 4294967295 is the largest 32-bit value and passes, while one more must
// be refused rather than wrap round to 0. Blanks, a line ending and a plus sign are tolerated. In
// the last case the number is fine but exit code 1 overrules it.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenshareWindowProcessOutput,
                         ::testing::Values(OutputCase{"plain", 0, "4242\r\n", 4242},
                                           OutputCase{"plusSign", 0, " +7 ", 7},
                                           OutputCase{"largest", 0, "4294967295", 4294967295u},
                                           OutputCase{"tooLarge", 0, "4294967296", std::nullopt},
                                           OutputCase{"zeroIsNoWindow", 0, "0", std::nullopt},
                                           OutputCase{"negative", 0, "-1", std::nullopt},
                                           OutputCase{"words", 0, "Exception calling", std::nullopt},
                                           OutputCase{"empty", 0, "", std::nullopt},
                                           OutputCase{"failedScript", 1, "4242", std::nullopt}));

// Starts a stand-in script whenever "powershell" is asked for.
class StandInPowerShell : public platform::ProcessLauncher {
public:
    explicit StandInPowerShell(std::filesystem::path script) : script_(std::move(script)) {}
    Result<std::unique_ptr<platform::ChildProcess>> spawn(const platform::ProcessSpec& spec) override {
        // Recorded before the program is swapped, so the test sees the request exactly as
        // PowerShellDesktop made it.
        seen = spec;
        auto copy = spec;
        // Only the program changes. Arguments and stream modes go on as given, which lets the
        // script check them itself.
        if (copy.program == "powershell") copy.program = script_.string();
        return real_.spawn(copy);
    }
    platform::ProcessSpec seen;

private:
    std::filesystem::path script_;
    posix::PosixProcessLauncher real_;
};

TEST(ScreenshareWindowProcess, RunsThroughTheScriptRunner) {
    TempDir temp;
    // The script exits with 9 unless the first three arguments are the expected flags, so getting
    // 4242 back also proves how it was called.
    write_script(temp.path() / "powershell",
                 "[ \"$1 $2 $3\" = '-NoProfile -NonInteractive -Command' ] || exit 9\necho 4242\n");
    StandInPowerShell processes(temp.path() / "powershell");
    PowerShellDesktop desktop(processes);
    EXPECT_EQ(desktop.window_process(65552), 4242u);
    // An assertion, because the next line indexes the fourth argument.
    ASSERT_EQ(processes.seen.args.size(), 4u);
    EXPECT_EQ(processes.seen.args[3], window_process_script(65552));
    // With no input attached, the script cannot sit waiting on the parent's stdin.
    EXPECT_EQ(processes.seen.stdin_mode, platform::StreamMode::Null);

    // A PowerShell that cannot be run means an unknown process, reported as an empty optional.
    StandInPowerShell missing(temp.path() / "not-there");
    EXPECT_EQ(PowerShellDesktop(missing).window_process(65552), std::nullopt);
}

}  // namespace
}  // namespace wrenhold::screenshare
