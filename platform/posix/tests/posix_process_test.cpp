/*
 * Tests the process launcher against real children, mostly small shell scripts. The tables check
 * captured output, exit status and failures to start; the single tests after them cover
 * environment, working folder, pipes, signals, descriptor leaks and reaping. Where a defect would
 * show as a child that never ends, the tests poll against a time limit instead of waiting, so that
 * they fail rather than hang.
 */
#include "wrenhold/posix/posix_process.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "test_support.hpp"

namespace wrenhold::posix {
namespace {

using platform::ExitStatus;
using platform::ProcessSpec;
using platform::StreamMode;
using ::testing::HasSubstr;
using testing::read_to_end;
using testing::shell;
using testing::TempDir;

// An upper bound for slow machines, not a delay: the loops that use it stop as soon as the
// condition holds.
constexpr auto kPatience = std::chrono::seconds(10);

struct Finished {
    std::string out;
    std::string err;
    ExitStatus status;
};

// Small outputs only: the pipes are read one after the other.
Finished run(const ProcessSpec& spec) {
    PosixProcessLauncher launcher;
    auto child = launcher.spawn(spec);
    EXPECT_TRUE(child.ok()) << (child.ok() ? "" : child.error().message);
    // EXPECT_TRUE only records the failure and goes on, so a child that did not start must be
    // caught here before it is dereferenced.
    if (!child) {
        return {};
    }
    Finished finished;
    finished.out = read_to_end(**child, &platform::ChildProcess::read_stdout);
    finished.err = read_to_end(**child, &platform::ChildProcess::read_stderr);
    // Waiting comes after both reads, because a child blocked on a full pipe would not end until
    // someone read from it.
    finished.status = (*child)->wait();
    return finished;
}

// Gives nullopt if the child is still running after kPatience, which the callers' comparisons then
// report as a failure.
std::optional<ExitStatus> poll_until_ended(platform::ChildProcess& child) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto status = child.try_wait()) {
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

struct ScriptCase {
    std::string name;
    std::string script;
    std::vector<std::string> args;
    std::string out;
    std::string err;
    // Holds either an exit code or a signal: {3, {}} is exit 3, and {{}, SIGTERM} is death by that
    // signal.
    ExitStatus status;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ScriptCase& param, std::ostream* out) { *out << param.name; }

class posixProcessScripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(posixProcessScripts, CapturesStreamsAndExitStatus) {
    const auto& param = GetParam();
    auto finished = run(shell(param.script, param.args));
    EXPECT_EQ(finished.out, param.out);
    EXPECT_EQ(finished.err, param.err);
    EXPECT_EQ(finished.status, param.status);
}

// In the signal case $$ is the shell's own process number, so the script kills itself. The
// arguments case holds text a shell would expand or split, and an empty string last, which must
// still arrive as an argument and print as [].
INSTANTIATE_TEST_SUITE_P(
    posix, posixProcessScripts,
    ::testing::Values(
        ScriptCase{"stdout_and_stderr_apart", "printf out; printf err >&2", {}, "out", "err", {0, {}}},
        ScriptCase{"exit_code", "printf partial; exit 3", {}, "partial", "", {3, {}}},
        ScriptCase{"signal_death", "kill -TERM $$", {}, "", "", {{}, SIGTERM}},
        ScriptCase{"arguments_reach_the_child_unchanged",
                   "printf '[%s]' \"$@\"",
                   {"a b", "$HOME", "'q'", "`id`", ""},
                   "[a b][$HOME]['q'][`id`][]",
                   "",
                   {0, {}}},
        ScriptCase{"null_stdin_reads_end_of_file", "cat; printf done", {}, "done", "", {0, {}}}),
    [](const auto& info) { return info.param.name; });

struct SpawnFailureCase {
    std::string name;
    std::string program;
    std::optional<std::string> working_dir;
    std::string expected_text;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SpawnFailureCase& param, std::ostream* out) { *out << param.name; }

class posixProcessSpawnFailure : public ::testing::TestWithParam<SpawnFailureCase> {};

// The error must come from spawn itself, not later as the exit status of a child that could not
// run its program.
TEST_P(posixProcessSpawnFailure, IsReportedBySpawn) {
    const auto& param = GetParam();
    ProcessSpec spec;
    spec.program = param.program;
    spec.working_dir = param.working_dir;

    PosixProcessLauncher launcher;
    auto child = launcher.spawn(spec);

    ASSERT_FALSE(child.ok());
    EXPECT_THAT(child.error().message, HasSubstr(param.expected_text));
    EXPECT_THAT(child.error().message, HasSubstr("cannot start"));
}

// /etc/passwd exists but has no execute bit, which makes exec refuse it even for root. The working
// folder case uses a program that does exist, so only the folder can be at fault.
INSTANTIATE_TEST_SUITE_P(
    posix, posixProcessSpawnFailure,
    ::testing::Values(
        SpawnFailureCase{"bare_name_not_in_path", "wrenhold-no-such-program", {}, "not found in PATH"},
        SpawnFailureCase{"missing_path", "/nonexistent/wrenhold-tool", {}, "No such file or directory"},
        SpawnFailureCase{"file_without_execute_permission", "/etc/passwd", {}, "Permission denied"},
        SpawnFailureCase{"missing_working_dir", "/bin/true", "/nonexistent/folder",
                         "cannot enter the working folder \"/nonexistent/folder\": No such file"},
        SpawnFailureCase{"empty_program", "", {}, "without a program name"}),
    [](const auto& info) { return info.param.name; });

TEST(posixProcess, AppliesEnvironmentChangesToACopyOfOurs) {
    ::setenv("WRENHOLD_TEST_INHERITED", "from-parent", 1);
    ::setenv("WRENHOLD_TEST_REMOVED", "should-vanish", 1);
    // ${NAME-unset} prints "unset" only for a variable that does not exist; one that is merely
    // empty would print nothing, so removal and emptying stay apart.
    auto spec = shell(
        "printf '%s|%s|%s' \"$WRENHOLD_TEST_INHERITED\" \"${WRENHOLD_TEST_REMOVED-unset}\" "
        "\"$WRENHOLD_TEST_SET\"");
    spec.env_set = {{"WRENHOLD_TEST_SET", "value with spaces=and equals"}};
    spec.env_unset = {"WRENHOLD_TEST_REMOVED"};

    auto finished = run(spec);

    EXPECT_EQ(finished.out, "from-parent|unset|value with spaces=and equals");
    // Removing the variable for the child must leave it in this process.
    EXPECT_STREQ(std::getenv("WRENHOLD_TEST_REMOVED"), "should-vanish");
    ::unsetenv("WRENHOLD_TEST_INHERITED");
    ::unsetenv("WRENHOLD_TEST_REMOVED");
}

// An equals sign ends the name in an environment entry, so BAD=NAME would arrive as a variable
// BAD. In a value it does no harm, as the test above shows.
TEST(posixProcess, RejectsMalformedEnvironmentNames) {
    PosixProcessLauncher launcher;
    auto spec = shell("true");
    spec.env_set = {{"BAD=NAME", "x"}};

    auto child = launcher.spawn(spec);

    ASSERT_FALSE(child.ok());
    EXPECT_THAT(child.error().message, HasSubstr("BAD=NAME"));
}

TEST(posixProcess, LooksUpBareNamesInTheChildsPath) {
    TempDir temp;
    testing::write_script(temp.path() / "bin" / "wrenhold-fake-tool", "printf 'found %s' \"$1\"");
    ProcessSpec spec;
    spec.program = "wrenhold-fake-tool";
    spec.args = {"it"};
    // The tool lies only in the third entry, after a relative and an empty one, so the search has
    // to get past both. The path is set for the child alone; a search through our own would find
    // nothing.
    spec.env_set = {{"PATH", "relative/ignored::" + (temp.path() / "bin").string()}};

    EXPECT_EQ(run(spec).out, "found it");
}

TEST(posixProcess, StartsInTheWorkingDir) {
    TempDir temp;
    auto spec = shell("pwd -P");
    spec.working_dir = temp.path().string();

    // pwd -P prints the folder with symbolic links resolved, so the expected path has to be
    // resolved too.
    EXPECT_EQ(run(spec).out, std::filesystem::canonical(temp.path()).string() + "\n");
}

TEST(posixProcess, StdinPipeCarriesDataUntilClosed) {
    PosixProcessLauncher launcher;
    auto spec = shell("cat");
    spec.stdin_mode = StreamMode::Pipe;
    auto child = launcher.spawn(spec);
    ASSERT_TRUE(child.ok());

    std::string text = "hello child";
    ASSERT_TRUE((*child)->write_stdin(text).ok());
    (*child)->close_stdin();

    // cat ends only at end of file, so without the close_stdin above this read would wait forever.
    EXPECT_EQ(read_to_end(**child, &platform::ChildProcess::read_stdout), text);
    EXPECT_EQ((*child)->wait(), (ExitStatus{0, {}}));
    // Once stdin is closed, a further write must give an error.
    EXPECT_FALSE((*child)->write_stdin(text).ok());
}

TEST(posixProcess, WritingToAChildThatStoppedReadingIsAnErrorNotSigpipe) {
    // Default SIGPIPE action: a stray signal would end this test program.
    auto previous = ::signal(SIGPIPE, SIG_DFL);
    PosixProcessLauncher launcher;
    auto spec = shell("exit 0");
    spec.stdin_mode = StreamMode::Pipe;
    auto child = launcher.spawn(spec);
    ASSERT_TRUE(child.ok());
    (*child)->wait();

    // The child has already ended, so nobody holds the read end. The 256 KiB are also more than
    // the 64 KiB a Linux pipe takes by default, so they could not just vanish into its buffer.
    auto written = (*child)->write_stdin(std::string(std::size_t{256} * 1024, 'x'));

    ASSERT_FALSE(written.ok());
    EXPECT_THAT(written.error().message, HasSubstr("Broken pipe"));
    ::signal(SIGPIPE, previous);
}

TEST(posixProcess, ChildStartsWithDefaultSigpipeEvenWhenWeIgnoreIt) {
    // An ignored signal stays ignored across exec, so the launcher has to reset it for the child.
    auto previous = ::signal(SIGPIPE, SIG_IGN);
    // With SIGPIPE ignored, yes would get EPIPE and complain on stderr
    // instead of ending quietly when head stops reading.
    auto finished = run(shell("yes | head -c 1 >/dev/null"));
    ::signal(SIGPIPE, previous);

    EXPECT_EQ(finished.err, "");
    // A pipeline's status is that of its last command, here head, so trouble in yes would show
    // only on stderr.
    EXPECT_EQ(finished.status, (ExitStatus{0, {}}));
}

TEST(posixProcess, ChildrenDoNotInheritEachOthersPipes) {
    PosixProcessLauncher launcher;
    auto reader_spec = shell("cat");
    reader_spec.stdin_mode = StreamMode::Pipe;
    auto first = launcher.spawn(reader_spec);
    ASSERT_TRUE(first.ok());
    // Started while we still hold the write end of the first child's stdin, which is the moment a
    // leak could happen.
    auto second = launcher.spawn(reader_spec);
    ASSERT_TRUE(second.ok());

    // Had the second child inherited our end of the first one's stdin, the
    // first would never see end of file.
    (*first)->close_stdin();
    // Polled with a limit, since a plain wait would hang if the second child held the pipe.
    auto first_status = poll_until_ended(**first);
    (*second)->close_stdin();

    EXPECT_EQ(first_status, (ExitStatus{0, {}}));
    EXPECT_EQ((*second)->wait(), (ExitStatus{0, {}}));
}

TEST(posixProcess, ChildrenDoNotKeepDescriptorsOpenedWithoutCloseOnExec) {
    // As a library elsewhere in the program might leave one.
    std::array<int, 2> foreign{};
    // pipe sets no close-on-exec flag, so exec alone would leave both ends open in the child.
    ASSERT_EQ(::pipe(foreign.data()), 0);
    PosixProcessLauncher launcher;
    // exec puts sleep in the shell's place, so that terminate hits the sleeper itself and not a
    // shell with sleep as its child.
    auto child = launcher.spawn(shell("exec sleep 30"));
    ASSERT_TRUE(child.ok());

    ::close(foreign[1]);
    pollfd readable{foreign[0], POLLIN, 0};
    // The limit of 10 seconds is well below the child's 30, so end of file cannot come from the
    // child simply ending. With our write end closed, poll returns 1 at once unless the child has
    // a copy.
    int ready = ::poll(&readable, 1, 10'000);
    std::array<char, 1> byte{};
    auto count = ready == 1 ? ::read(foreign[0], byte.data(), byte.size()) : -1;
    ::close(foreign[0]);
    (*child)->terminate();
    (*child)->wait();

    EXPECT_EQ(ready, 1) << "the child still holds the write end";
    // Nothing was written, so 0 means end of file; -1 stands for a poll that ran out or a failed
    // read.
    EXPECT_EQ(count, 0);
}

TEST(posixProcess, TerminateEndsASleepingChildWithSigkill) {
    PosixProcessLauncher launcher;
    auto child = launcher.spawn(shell("exec sleep 30"));
    ASSERT_TRUE(child.ok());
    // try_wait must answer at once with nullopt for a running child, not block.
    EXPECT_EQ((*child)->try_wait(), std::nullopt);

    ASSERT_TRUE((*child)->terminate().ok());

    auto status = poll_until_ended(**child);
    EXPECT_EQ(status, (ExitStatus{{}, SIGKILL}));
    EXPECT_TRUE((*child)->terminate().ok()) << "terminating an ended child is not an error";
    // The status has already been collected by the polling above, so it must have been kept: the
    // system hands it out only once.
    EXPECT_EQ((*child)->wait(), (ExitStatus{{}, SIGKILL}));
}

TEST(posixProcess, TerminateFromAnotherThreadReleasesAWaiter) {
    PosixProcessLauncher launcher;
    auto child = launcher.spawn(shell("exec sleep 30"));
    ASSERT_TRUE(child.ok());
    std::optional<ExitStatus> seen_by_waiter;
    // terminate may run before or after this thread reaches wait, and both orders must give the
    // same result.
    std::thread waiter([&] { seen_by_waiter = (*child)->wait(); });

    ASSERT_TRUE((*child)->terminate().ok());
    waiter.join();

    // Read only after join, which makes the thread's write to the variable visible here.
    EXPECT_EQ(seen_by_waiter, (ExitStatus{{}, SIGKILL}));
    EXPECT_EQ((*child)->try_wait(), seen_by_waiter);
}

TEST(posixProcess, ReadingAStreamThatIsNotPipedIsAnError) {
    PosixProcessLauncher launcher;
    auto spec = shell("true");
    spec.stdout_mode = StreamMode::Null;
    auto child = launcher.spawn(spec);
    ASSERT_TRUE(child.ok());
    std::array<char, 16> buffer{};

    // An error is expected rather than a count of 0, which would look like the end of an empty
    // stream.
    EXPECT_FALSE((*child)->read_stdout(buffer).ok());
    EXPECT_EQ((*child)->wait(), (ExitStatus{0, {}}));
}

// Sleeps just long enough to outlive the drop below, so the reaping has to happen without the
// object.
TEST(posixProcess, AChildStillRunningWhenDroppedIsReapedOnceItEnds) {
    PosixProcessLauncher launcher;
    auto spec = shell("exec sleep 0.3");
    spec.stdout_mode = StreamMode::Null;
    spec.stderr_mode = StreamMode::Null;
    auto child = launcher.spawn(spec);
    ASSERT_TRUE(child.ok());
    // The process number must be taken before the object is dropped.
    auto proc_entry = std::filesystem::path("/proc") / std::to_string((*child)->pid());
    child.value().reset();

    // A zombie keeps its /proc entry; a reaped child loses it.
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::filesystem::exists(proc_entry) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(std::filesystem::exists(proc_entry));
}

}  // namespace
}  // namespace wrenhold::posix
