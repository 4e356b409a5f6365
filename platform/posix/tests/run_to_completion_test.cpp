#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stop_token>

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

// A hung program, one that prints without end, and one still running when the
// shell shuts down: each is ended, and the run fails in bounded time.
TEST(posixRunToCompletion, EndsAProgramPastItsBounds) {
    struct Case {
        const char* label;
        const char* script;
        platform::RunBounds bounds;
        bool stop_at_once;
        const char* says;
    };
    std::stop_source stopping;
    const Case cases[] = {
        {"hung",
         "exec sleep 60",
         {.time = std::chrono::milliseconds(300)},
         false,
         "did not finish within 300 ms"},
        {"endless output",
         "exec yes",
         {.output_bytes = 1024 * 1024},
         false,
         "printed more than 1048576 bytes"},
        {"shutting down", "exec sleep 60", {.stop = stopping.get_token()}, true, "was stopped"},
    };
    PosixProcessLauncher launcher;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.stop_at_once) stopping.request_stop();
        auto began = std::chrono::steady_clock::now();

        auto completed = run_to_completion(launcher, shell(c.script), c.bounds);

        ASSERT_FALSE(completed.ok());
        EXPECT_THAT(completed.error().message, ::testing::HasSubstr(c.says));
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
    }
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
