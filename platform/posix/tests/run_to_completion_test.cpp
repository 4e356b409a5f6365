#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "test_support.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::posix {
namespace {

using platform::ExitStatus;
using platform::run_to_completion;
using platform::StreamMode;
using testing::shell;

TEST(posixRunToCompletion, DrainsLargeOutputOnBothPipesWithoutDeadlock) {
    // Far more than a pipe buffer on stderr first: a runner that read stdout
    // to its end before touching stderr would hang here.
    constexpr std::size_t kSize = std::size_t{4} * 1024 * 1024;
    PosixProcessLauncher launcher;
    auto completed = run_to_completion(
        launcher,
        shell("head -c 4194304 /dev/zero | tr '\\0' e >&2; head -c 4194304 /dev/zero | tr '\\0' o"));

    ASSERT_TRUE(completed.ok()) << completed.error().message;
    EXPECT_EQ(completed->status, (ExitStatus{0, {}}));
    ASSERT_EQ(completed->stderr_text.size(), kSize);
    ASSERT_EQ(completed->stdout_text.size(), kSize);
    EXPECT_TRUE(std::ranges::all_of(completed->stderr_text, [](char c) { return c == 'e'; }));
    EXPECT_TRUE(std::ranges::all_of(completed->stdout_text, [](char c) { return c == 'o'; }));
}

TEST(posixRunToCompletion, OverridesStreamModesAndKeepsTheExitCode) {
    PosixProcessLauncher launcher;
    // A piped stdin nobody closes would keep cat waiting; the runner gives it /dev/null.
    auto spec = shell("cat; printf out; printf err >&2; exit 5");
    spec.stdin_mode = StreamMode::Pipe;
    spec.stdout_mode = StreamMode::Null;
    spec.stderr_mode = StreamMode::Inherit;

    auto completed = run_to_completion(launcher, spec);

    ASSERT_TRUE(completed.ok()) << completed.error().message;
    EXPECT_EQ(completed->stdout_text, "out");
    EXPECT_EQ(completed->stderr_text, "err");
    EXPECT_EQ(completed->status, (ExitStatus{5, {}}));
}

TEST(posixRunToCompletion, ReportsASpawnFailure) {
    PosixProcessLauncher launcher;
    platform::ProcessSpec spec;
    spec.program = "wrenhold-no-such-program";

    auto completed = run_to_completion(launcher, spec);

    ASSERT_FALSE(completed.ok());
    EXPECT_THAT(completed.error().message, ::testing::HasSubstr("wrenhold-no-such-program"));
}

}  // namespace
}  // namespace wrenhold::posix
