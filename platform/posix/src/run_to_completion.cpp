// Platform-neutral: written only against the ChildProcess interface.
#include <array>
#include <optional>
#include <thread>

#include "wrenhold/platform/process.hpp"

namespace wrenhold::platform {
namespace {

using Reader = Result<std::size_t> (ChildProcess::*)(std::span<char>);

// Reads one pipe to its end; the first read error stops it.
std::optional<Error> drain(ChildProcess& child, Reader read, std::string& into) {
    std::array<char, std::size_t{64} * 1024> buffer{};
    while (true) {
        auto count = (child.*read)(buffer);
        if (!count) {
            return count.error();
        }
        if (*count == 0) {
            return std::nullopt;
        }
        into.append(buffer.data(), *count);
    }
}

}  // namespace

Result<CompletedProcess> run_to_completion(ProcessLauncher& launcher, ProcessSpec spec) {
    spec.stdin_mode = StreamMode::Null;
    spec.stdout_mode = StreamMode::Pipe;
    spec.stderr_mode = StreamMode::Pipe;
    auto spawned = launcher.spawn(spec);
    if (!spawned) {
        return spawned.error();
    }
    ChildProcess& child = **spawned;

    CompletedProcess completed;
    std::optional<Error> stdout_failure;
    std::optional<Error> stderr_failure;
    {
        // Both pipes are drained at once: a child that fills the stderr pipe
        // while we wait on stdout would otherwise block forever.
        std::jthread stderr_reader(
            [&] { stderr_failure = drain(child, &ChildProcess::read_stderr, completed.stderr_text); });
        stdout_failure = drain(child, &ChildProcess::read_stdout, completed.stdout_text);
    }
    completed.status = child.wait();
    if (stdout_failure) {
        return *stdout_failure;
    }
    if (stderr_failure) {
        return *stderr_failure;
    }
    return completed;
}

}  // namespace wrenhold::platform
