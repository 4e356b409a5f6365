/*
 * Drives one started child through its pipe ends and its pid. Reads go straight to the stdout and
 * stderr pipes without a lock, while writing and closing stdin share stdin_mutex_. Every path that
 * learns of the child's end goes through reap_if_ended_locked, which stores the result in status_
 * under state_mutex_; wait, try_wait, terminate and the destructor all rely on that stored value.
 */
#include "posix_child_process.hpp"

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "errno_text.hpp"
#include "orphan_reaper.hpp"

namespace wrenhold::posix::detail {
namespace {

using platform::ExitStatus;

Result<std::size_t> read_some(const UniqueFd& fd, std::span<char> buffer, const char* stream) {
    if (!fd) {
        return fail(std::string("the child's ") + stream + " is not a pipe");
    }
    // A zero-byte read would return 0, which callers could not tell from end of stream.
    if (buffer.empty()) {
        return fail(std::string("cannot read the child's ") + stream + " into an empty buffer");
    }
    ssize_t count = 0;
    do {
        count = ::read(fd.get(), buffer.data(), buffer.size());
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        return fail(std::string("cannot read the child's ") + stream + ": " + errno_text(errno));
    }
    return static_cast<std::size_t>(count);
}

// At most one of the two fields is set: exit code 3 gives code 3 and no signal, death by SIGKILL
// gives signal 9 and no code. Both empty means the way it ended is unknown.
ExitStatus decode(int wait_status) {
    if (WIFEXITED(wait_status)) {
        return ExitStatus{.code = WEXITSTATUS(wait_status), .signal = std::nullopt};
    }
    if (WIFSIGNALED(wait_status)) {
        return ExitStatus{.code = std::nullopt, .signal = WTERMSIG(wait_status)};
    }
    return ExitStatus{};
}

// A write to a pipe whose reader is gone raises SIGPIPE, which would end the
// whole program unless it ignores the signal. Block it on this thread for the
// write, and swallow the one the write raised, so the caller just gets EPIPE.
class SigpipeBlock {
public:
    SigpipeBlock() {
        sigset_t sigpipe_only;
        sigemptyset(&sigpipe_only);
        sigaddset(&sigpipe_only, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &sigpipe_only, &previous_mask_);
        sigset_t pending;
        sigemptyset(&pending);
        ::sigpending(&pending);
        // Must be read after blocking and before the write. A pending standard signal is not
        // queued twice, so one that was already waiting cannot be told from ours and has to be
        // left for its owner.
        was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    }
    // Restores the saved mask instead of unblocking SIGPIPE, so a caller that had it blocked keeps
    // it blocked.
    ~SigpipeBlock() { ::pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr); }
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;

    void discard_raised_sigpipe() const {
        if (was_pending_) {
            return;
        }
        sigset_t sigpipe_only;
        sigemptyset(&sigpipe_only);
        sigaddset(&sigpipe_only, SIGPIPE);
        const timespec no_wait{};
        // The zero timeout makes this a poll: with nothing pending it fails with EAGAIN and the
        // loop ends.
        while (::sigtimedwait(&sigpipe_only, nullptr, &no_wait) < 0 && errno == EINTR) {
        }
    }

private:
    sigset_t previous_mask_{};
    bool was_pending_ = false;
};

}  // namespace

PosixChildProcess::PosixChildProcess(pid_t pid, UniqueFd stdin_write, UniqueFd stdout_read,
                                     UniqueFd stderr_read)
    : pid_(pid),
      stdin_(std::move(stdin_write)),
      stdout_(std::move(stdout_read)),
      stderr_(std::move(stderr_read)) {}

PosixChildProcess::~PosixChildProcess() {
    close_stdin();
    std::lock_guard lock(state_mutex_);
    // A child whose status was already collected, or that can no longer be waited for, counts as
    // ended and is not handed over.
    if (!reap_if_ended_locked()) {
        adopt_orphan(pid_);
    }
}

Result<std::size_t> PosixChildProcess::read_stdout(std::span<char> buffer) {
    return read_some(stdout_, buffer, "stdout");
}

Result<std::size_t> PosixChildProcess::read_stderr(std::span<char> buffer) {
    return read_some(stderr_, buffer, "stderr");
}

Status PosixChildProcess::write_stdin(std::span<const char> data) {
    // Held for the whole write, so data from two callers does not mix and the descriptor cannot be
    // closed halfway. close_stdin, and with it the destructor, therefore waits for a blocked write
    // to finish.
    std::lock_guard lock(stdin_mutex_);
    if (!stdin_) {
        return fail("the child's stdin is not a pipe or is already closed");
    }
    SigpipeBlock sigpipe_block;
    while (!data.empty()) {
        ssize_t written = ::write(stdin_.get(), data.data(), data.size());
        if (written < 0) {
            // Saved at once, because discard_raised_sigpipe makes calls that can change errno.
            int error = errno;
            if (error == EINTR) {
                continue;
            }
            if (error == EPIPE) {
                sigpipe_block.discard_raised_sigpipe();
            }
            return fail("cannot write to the child's stdin: " + errno_text(error));
        }
        // A pipe may take only part of the data: if 60 of 100 bytes were written, the next round
        // sends the remaining 40.
        data = data.subspan(static_cast<std::size_t>(written));
    }
    return Ok{};
}

void PosixChildProcess::close_stdin() {
    std::lock_guard lock(stdin_mutex_);
    stdin_.reset();
}

std::optional<platform::ExitStatus> PosixChildProcess::reap_if_ended_locked() {
    // Once reaped, the pid may be given to another process, so the stored status is returned
    // without calling waitpid again.
    if (status_) {
        return status_;
    }
    int wait_status = 0;
    pid_t result = 0;
    do {
        result = ::waitpid(pid_, &wait_status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == pid_) {
        status_ = decode(wait_status);
    } else if (result < 0) {
        // Someone else reaped it (SIGCHLD ignored, or a waitpid(-1) elsewhere):
        // it has ended, but how is lost.
        status_ = ExitStatus{};
    }
    return status_;
}

std::optional<platform::ExitStatus> PosixChildProcess::try_wait() {
    std::lock_guard lock(state_mutex_);
    return reap_if_ended_locked();
}

platform::ExitStatus PosixChildProcess::wait() {
    while (true) {
        if (auto status = try_wait()) {
            return *status;
        }
        siginfo_t info{};
        int result = 0;
        do {
            result = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
        } while (result < 0 && errno == EINTR);
        // Whether the child ended or another thread reaped it first, the next
        // try_wait settles it under the lock.
    }
}

Status PosixChildProcess::terminate() {
    std::lock_guard lock(state_mutex_);
    if (status_) {
        return Ok{};
    }
    // This only sends the signal; the end is picked up later by wait or try_wait. A child that has
    // ended but is not yet reaped still accepts it, so that case is a success too.
    if (::kill(pid_, SIGKILL) < 0 && errno != ESRCH) {
        return fail("cannot end process " + std::to_string(pid_) + ": " + errno_text(errno));
    }
    return Ok{};
}

}  // namespace wrenhold::posix::detail
