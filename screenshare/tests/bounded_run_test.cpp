/*
 * Checks that running a tool with a time bound returns its output and exit code, and gives the
 * caller back control in time. Real shell commands are used, as the cases depend on true processes
 * and pipes.
 */
#include "screenshare/bounded_run.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::screenshare {
namespace {

using namespace std::chrono_literals;

platform::ProcessSpec shell_command(const std::string& script) {
    platform::ProcessSpec spec;
    spec.program = "/bin/sh";
    spec.args = {"-c", script};
    return spec;
}

TEST(ScreenshareBoundedRun, CollectsOutputAndExitCode) {
    posix::PosixProcessLauncher processes;
    auto done = run_bounded(processes, shell_command("printf out; printf err >&2; exit 3"), 5s);
    ASSERT_TRUE(done.ok()) << done.error().message;
    // A nonzero exit code is still a successful run; only the status carries it.
    EXPECT_EQ(done->status.code, 3);
    EXPECT_EQ(done->stdout_text, "out");
    EXPECT_EQ(done->stderr_text, "err");
}

// A hung tool (a probe, a device monitor) must not hold a listing worker.
TEST(ScreenshareBoundedRun, AToolThatHangsIsKilledAtTheBound) {
    posix::PosixProcessLauncher processes;
    const auto began = std::chrono::steady_clock::now();
    // exec replaces the shell with sleep, so the hung process is the one that was started.
    auto done = run_bounded(processes, shell_command("echo $$; exec sleep 60"), 300ms);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 3s);
    ASSERT_FALSE(done.ok());
    EXPECT_NE(done.error().message.find("did not finish within 300 ms"), std::string::npos);
}

TEST(ScreenshareBoundedRun, AGrandchildHoldingThePipeDoesNotHoldTheCaller) {
    posix::PosixProcessLauncher processes;
    const auto began = std::chrono::steady_clock::now();
    // The background sleep inherits the output pipe and holds it for 3 seconds after the shell
    // exits. Waiting for the pipe to close would break the limit below.
    auto done = run_bounded(processes, shell_command("printf early; (sleep 3 &) ; exit 0"), 1s);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 3s);
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done->status.code, 0);
    EXPECT_EQ(done->stdout_text, "early");
}

}  // namespace
}  // namespace wrenhold::screenshare
