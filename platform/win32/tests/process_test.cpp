/*
 * Runs real child processes through Win32ProcessLauncher and checks what passes between parent and
 * child: arguments, exit codes, streams, environment, working folder and program lookup. The child
 * is a small test program whose first argument names what it does. Tests that need just the result
 * use run, which waits for the end and collects the output; those that steer a live child call
 * spawn and finish with wait_briefly or terminate. The tests change this process's own environment
 * in one place and undo it there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "test_support.hpp"
#include "wrenhold/win32/utf16.hpp"
#include "wrenhold/win32/win32_process.hpp"

namespace wrenhold::win32 {
namespace {

using namespace std::chrono_literals;
using platform::ProcessSpec;
using platform::StreamMode;
using testing::TempFolder;
using testing::test_child;

ProcessSpec child(std::vector<std::string> args) {
    ProcessSpec spec;
    spec.program = to_utf8(test_child().native());
    spec.args = std::move(args);
    return spec;
}

// A failed start is recorded without ending the test, and an empty result is returned, so the
// caller's own comparisons still run.
platform::CompletedProcess run(ProcessSpec spec) {
    Win32ProcessLauncher launcher;
    auto done = platform::run_to_completion(launcher, std::move(spec));
    EXPECT_TRUE(done.ok()) << (done.ok() ? "" : done.error().message);
    return done.ok() ? *done : platform::CompletedProcess{};
}

// Fails the test instead of hanging it when a child does not end in time.
platform::ExitStatus wait_briefly(platform::ChildProcess& process, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Polls every 20 ms, since wait() has no limit and would block the whole test run. After
        // the deadline the child is terminated first, so that the wait() below can return.
        if (auto status = process.try_wait()) return *status;
        std::this_thread::sleep_for(20ms);
    }
    ADD_FAILURE() << "process " << process.pid() << " did not end in time";
    (void)process.terminate();
    return process.wait();
}

TEST(Win32Process, ArgumentsReachTheChildUnchanged) {
    const auto done = run(child({"args", "two words", "", "quote \" inside", "ends with\\", "ünï"}));
    // The child prints each argument on its own line, so the empty one shows as an empty line.
    EXPECT_EQ(done.stdout_text, "two words\n\nquote \" inside\nends with\\\nünï\n");
    EXPECT_EQ(done.status.code, 0);
}

TEST(Win32Process, ExitCodesComeBack) {
    // 1000 does not fit in eight bits, so a status cut down to a byte would come back as 232 and
    // fail.
    for (int code : {0, 1, 3, 255, 1000}) {
        EXPECT_EQ(run(child({"exit", std::to_string(code)})).status.code, code);
    }
}

TEST(Win32Process, StdoutAndStderrAreKeptApart) {
    const auto done = run(child({"streams", "to out", "to err"}));
    EXPECT_EQ(done.stdout_text, "to out");
    EXPECT_EQ(done.stderr_text, "to err");
}

TEST(Win32Process, StdinIsWrittenAndClosed) {
    Win32ProcessLauncher launcher;
    auto spec = child({"echo"});
    spec.stdin_mode = StreamMode::Pipe;
    auto process = launcher.spawn(spec);
    ASSERT_TRUE(process.ok()) << process.error().message;
    const std::string text = "line one\nline two\n";
    // The whole text is written before anything is read. That works because its 18 bytes fit in
    // the pipe; a text larger than the pipe buffers could leave both sides waiting on a full pipe.
    ASSERT_TRUE((*process)->write_stdin(text).ok());
    (*process)->close_stdin();
    std::string got;
    char buffer[256];
    while (true) {
        auto count = (*process)->read_stdout(buffer);
        ASSERT_TRUE(count.ok()) << count.error().message;
        // A count of zero is the end of the stream. It comes once the child exits, which in turn
        // needs the close_stdin above: echo copies until its stdin ends.
        if (*count == 0) break;
        got.append(buffer, *count);
    }
    EXPECT_EQ(got, text);
    EXPECT_EQ(wait_briefly(**process).code, 0);
    // Writing after close_stdin must report an error.
    EXPECT_FALSE((*process)->write_stdin(text).ok());
}

TEST(Win32Process, NullStdinEndsAtOnce) {
    auto spec = child({"wait-stdin"});
    spec.stdin_mode = StreamMode::Null;
    Win32ProcessLauncher launcher;
    auto process = launcher.spawn(spec);
    ASSERT_TRUE(process.ok()) << process.error().message;
    // Reading the null device gives end of file at once, so the child exits without anyone closing
    // its stdin.
    EXPECT_EQ(wait_briefly(**process).code, 0);
}

// The parent's end of one child's pipe must never reach a later child: the
// first child would then not see its stdin end while the second one runs.
TEST(Win32Process, ALaterChildHoldsNoEarlierChildsPipe) {
    Win32ProcessLauncher launcher;
    auto first_spec = child({"wait-stdin"});
    first_spec.stdin_mode = StreamMode::Pipe;
    auto first = launcher.spawn(first_spec);
    ASSERT_TRUE(first.ok()) << first.error().message;
    // It sleeps for 60 seconds, well past the 10 second limit of wait_briefly, so a pipe end it
    // held would stay open for the whole wait.
    auto second = launcher.spawn(child({"sleep", "60000"}));
    ASSERT_TRUE(second.ok()) << second.error().message;

    (*first)->close_stdin();
    EXPECT_EQ(wait_briefly(**first).code, 0);
    // The proof needs the second child to be still running; had it ended, any handle it held would
    // be closed and the check above would show nothing.
    EXPECT_FALSE((*second)->try_wait().has_value());
    EXPECT_TRUE((*second)->terminate().ok());
}

TEST(Win32Process, TerminateEndsARunningChild) {
    Win32ProcessLauncher launcher;
    auto process = launcher.spawn(child({"sleep", "60000"}));
    ASSERT_TRUE(process.ok()) << process.error().message;
    EXPECT_FALSE((*process)->try_wait().has_value());
    EXPECT_GT((*process)->pid(), 0);
    ASSERT_TRUE((*process)->terminate().ok());
    // A terminated child reports status 1.
    EXPECT_EQ(wait_briefly(**process).code, 1);
    // Once more after the end: no failure.
    EXPECT_TRUE((*process)->terminate().ok());
    // Its pipes end with it.
    char buffer[16];
    auto count = (*process)->read_stdout(buffer);
    ASSERT_TRUE(count.ok());
    // The child's write end closed when it ended, so the read gives the end of the stream and not
    // an error.
    EXPECT_EQ(*count, 0U);
}

TEST(Win32Process, EnvironmentChangesApplyWithoutRegardToCase) {
    ::SetEnvironmentVariableW(L"WRENHOLD_TEST_INHERITED", L"from parent");
    ::SetEnvironmentVariableW(L"WRENHOLD_TEST_REMOVED", L"should vanish");
    auto spec = child({"env", "WRENHOLD_TEST_SET"});
    // Set in lower case and asked for in upper case. The value has a "=" of its own, which must
    // stay in the value because the name ends at the first one.
    spec.env_set = {{"wrenhold_test_set", "value with spaces=and equals ✓"}};
    EXPECT_EQ(run(spec).stdout_text, "value with spaces=and equals ✓");

    spec = child({"env", "WRENHOLD_TEST_REMOVED"});
    spec.env_unset = {"Wrenhold_Test_Removed"};
    // "<unset>" is what the child prints for a missing variable; an empty one would print nothing.
    EXPECT_EQ(run(spec).stdout_text, "<unset>");
    EXPECT_EQ(run(child({"env", "WRENHOLD_TEST_INHERITED"})).stdout_text, "from parent");
    ::SetEnvironmentVariableW(L"WRENHOLD_TEST_INHERITED", nullptr);
    ::SetEnvironmentVariableW(L"WRENHOLD_TEST_REMOVED", nullptr);
}

TEST(Win32Process, WorkingFolderIsTheOneAsked) {
    TempFolder folder;
    auto spec = child({"cwd"});
    spec.working_dir = to_utf8(folder.path().native());
    const auto done = run(spec);
    // Compares the folders themselves, because the same folder can be spelled in different ways,
    // such as with short names or other case.
    EXPECT_EQ(std::filesystem::equivalent(std::filesystem::path(to_wide(done.stdout_text)), folder.path()),
              true)
        << done.stdout_text;
}

TEST(Win32Process, BareNamesAreFoundInTheChildsPath) {
    TempFolder folder;
    std::filesystem::copy_file(test_child(), folder.path() / "wrenhold-fake-tool.exe");
    ProcessSpec spec;
    spec.program = "wrenhold-fake-tool";  // ".exe" is added, as Windows does
    spec.args = {"args", "found"};
    // The folder is in the child's PATH and not in this process's, so the program is found just
    // when the lookup uses the spec's environment. The missing folder in front must be passed
    // over.
    spec.env_set = {{"PATH", "C:\\no\\such\\folder;" + to_utf8(folder.path().native())}};
    EXPECT_EQ(run(spec).stdout_text, "found\n");

    EXPECT_EQ(resolve_program("wrenhold-fake-tool", L"C:\\no\\such\\folder"), std::nullopt);
    EXPECT_EQ(resolve_program("wrenhold-fake-tool", std::nullopt), std::nullopt);
    // Quotes around a PATH folder are taken off before the program name is joined to it.
    EXPECT_EQ(resolve_program("wrenhold-fake-tool", L"\"" + folder.path().native() + L"\""),
              folder.path() / "wrenhold-fake-tool.exe");
}

// Covers three points of failure: the PATH lookup, CreateProcessW given a working folder that does
// not exist, and the check for an empty program name, which comes before both.
TEST(Win32Process, FailuresToStartAreErrors) {
    Win32ProcessLauncher launcher;
    ProcessSpec missing;
    missing.program = "wrenhold-no-such-program";
    missing.env_set = {{"PATH", "C:\\windows\\system32"}};
    auto result = launcher.spawn(missing);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().message.find("wrenhold-no-such-program"), std::string::npos);

    auto spec = child({"cwd"});
    spec.working_dir = "C:\\wrenhold\\no\\such\\folder";
    EXPECT_FALSE(launcher.spawn(spec).ok());

    ProcessSpec empty;
    EXPECT_FALSE(launcher.spawn(empty).ok());
}

}  // namespace
}  // namespace wrenhold::win32
