#pragma once

#include <sys/types.h>

#include <mutex>
#include <optional>

#include "unique_fd.hpp"
#include "wrenhold/platform/process.hpp"

namespace wrenhold::posix::detail {

// Reaping happens only under state_mutex_, and so does kill: a pid is killed
// only while it is known to be ours (running or a zombie), never after reap.
// wait() blocks with waitid(WNOWAIT), which observes the end without reaping,
// so no lock is held while waiting and terminate() stays usable meanwhile.
//
// The destructor closes our pipe ends and reaps the child if it has ended.
// A child that still runs is left running (destruction is not a stop; call
// terminate() for that) and handed to a background reaper, so no zombie is left.
class PosixChildProcess final : public platform::ChildProcess {
public:
    PosixChildProcess(pid_t pid, UniqueFd stdin_write, UniqueFd stdout_read, UniqueFd stderr_read);
    ~PosixChildProcess() override;
    PosixChildProcess(const PosixChildProcess&) = delete;
    PosixChildProcess& operator=(const PosixChildProcess&) = delete;

    int pid() const override { return static_cast<int>(pid_); }
    Result<std::size_t> read_stdout(std::span<char> buffer) override;
    Result<std::size_t> read_stderr(std::span<char> buffer) override;
    Status write_stdin(std::span<const char> data) override;
    void close_stdin() override;
    std::optional<platform::ExitStatus> try_wait() override;
    platform::ExitStatus wait() override;
    Status terminate() override;

private:
    std::optional<platform::ExitStatus> reap_if_ended_locked();

    const pid_t pid_;
    std::mutex stdin_mutex_;
    UniqueFd stdin_;
    const UniqueFd stdout_;
    const UniqueFd stderr_;
    std::mutex state_mutex_;
    std::optional<platform::ExitStatus> status_;
};

}  // namespace wrenhold::posix::detail
