#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "wrenhold/core/result.hpp"

namespace wrenhold::platform {

enum class StreamMode { Null, Pipe, Inherit };

struct ProcessSpec {
    std::string program;            // a path, or a bare name looked up in PATH
    std::vector<std::string> args;  // without the program itself
    // Environment changes on top of the parent's environment.
    std::map<std::string, std::string> env_set;
    std::vector<std::string> env_unset;
    std::optional<std::string> working_dir;
    StreamMode stdin_mode = StreamMode::Null;
    StreamMode stdout_mode = StreamMode::Pipe;
    StreamMode stderr_mode = StreamMode::Pipe;
};

// How a child ended: an exit code, or (POSIX) the signal that ended it.
struct ExitStatus {
    std::optional<int> code;
    std::optional<int> signal;
    bool operator==(const ExitStatus&) const = default;
};

// A running child. Readers treat 0 bytes as the pipe being closed for good.
// Methods may be called from different threads: one reader per pipe, and
// any thread for try_wait/terminate.
class ChildProcess {
public:
    virtual ~ChildProcess() = default;
    virtual int pid() const = 0;
    // Blocks until data arrives; returns bytes read, 0 at end of stream, or an error.
    virtual Result<std::size_t> read_stdout(std::span<char> buffer) = 0;
    virtual Result<std::size_t> read_stderr(std::span<char> buffer) = 0;
    virtual Status write_stdin(std::span<const char> data) = 0;
    virtual void close_stdin() = 0;
    // Non-blocking: the exit status once the child has ended, else nullopt.
    virtual std::optional<ExitStatus> try_wait() = 0;
    // Blocks until the child has ended.
    virtual ExitStatus wait() = 0;
    // Ends the child at once (TerminateProcess on Windows, SIGKILL on POSIX).
    virtual Status terminate() = 0;
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    virtual Result<std::unique_ptr<ChildProcess>> spawn(const ProcessSpec& spec) = 0;
};

// Runs a program to its end and collects its output: what the script runner needs.
struct CompletedProcess {
    ExitStatus status;
    std::string stdout_text;
    std::string stderr_text;
};

// How long the shell waits for one outside program and how much of its output
// it keeps. Past either bound, or once `stop` is requested, the program is
// ended and the run fails. Nothing the shell waits for is without them: a
// hung script must not hold a command, a poll or the quit for ever.
struct RunBounds {
    std::chrono::milliseconds time{30000};
    std::size_t output_bytes = std::size_t{16} * 1024 * 1024;  // each of stdout and stderr
    std::stop_token stop{};
};

// How long the quit waits for any one program it runs or that is running.
inline constexpr std::chrono::milliseconds kQuitWaitBound{2000};

Result<CompletedProcess> run_to_completion(ProcessLauncher& launcher, ProcessSpec spec,
                                           RunBounds bounds = {});

}  // namespace wrenhold::platform
