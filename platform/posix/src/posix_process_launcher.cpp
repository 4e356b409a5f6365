/*
 * Starts a program with fork and execve and learns whether the exec really happened. spawn
 * prepares the strings, stream descriptors and a status pipe before forking, because the child may
 * not allocate afterwards. The child wires up its streams, resets signal state, changes folder and
 * execs; if a required step fails, it sends a StartFailure through the status pipe. That pipe is
 * close-on-exec, so a successful exec closes it silently, and the parent then wraps the pid and
 * its pipe ends in a PosixChildProcess.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "child_command.hpp"
#include "errno_text.hpp"
#include "posix_child_process.hpp"
#include "unique_fd.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::posix {
namespace {

using detail::UniqueFd;
using platform::StreamMode;

// What the child reports through the status pipe when it cannot exec.
enum class FailedStep : int { SetUpStreams = 1, ChangeFolder = 2, Exec = 3 };
// Sent as raw bytes, which works because both sides are the same program image after fork. It must
// stay free of pointers and owning members.
struct StartFailure {
    FailedStep step;
    int error_number;
};

// Keeps our descriptors off 0, 1 and 2 (possible when this process started
// with one of them closed), so the child's dup2 calls cannot overwrite a
// descriptor that a later dup2 still needs.
Result<UniqueFd> above_stdio(UniqueFd fd) {
    if (fd.get() > STDERR_FILENO) {
        return fd;
    }
    // F_DUPFD_CLOEXEC picks the lowest free number from 3 up and sets close-on-exec in the same
    // step. An invalid descriptor fails here too, so a failed open surfaces as an error from this
    // function.
    int moved = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (moved < 0) {
        return fail("cannot duplicate a descriptor: " + detail::errno_text(errno));
    }
    return UniqueFd(moved);
}

struct Pipe {
    UniqueFd read_end;
    UniqueFd write_end;
};

Result<Pipe> make_pipe() {
    std::array<int, 2> ends{};
    // Setting O_CLOEXEC in the call itself leaves no moment in which another thread's fork and
    // exec could inherit an end. An inherited write end would hold back end of stream.
    if (::pipe2(ends.data(), O_CLOEXEC) < 0) {
        return fail("cannot create a pipe: " + detail::errno_text(errno));
    }
    UniqueFd read_end(ends[0]);
    UniqueFd write_end(ends[1]);
    auto safe_read = above_stdio(std::move(read_end));
    auto safe_write = above_stdio(std::move(write_end));
    if (!safe_read) {
        return safe_read.error();
    }
    if (!safe_write) {
        return safe_write.error();
    }
    return Pipe{std::move(safe_read).value(), std::move(safe_write).value()};
}

// One standard stream of the child: the descriptor the child gets (none for
// Inherit) and the end we keep (only for Pipe).
struct StreamPlan {
    UniqueFd child_end;
    UniqueFd parent_end;
};

// child_reads is true for stdin, where the child gets the read end and we keep the write end; for
// stdout and stderr it is the other way round. Inherit falls through both branches and leaves both
// ends empty.
Result<StreamPlan> plan_stream(StreamMode mode, bool child_reads, int null_device) {
    StreamPlan plan;
    if (mode == StreamMode::Null) {
        // Each stream gets its own duplicate, so every plan can own and close its child end
        // independently of the others.
        plan.child_end = UniqueFd(::fcntl(null_device, F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
        if (!plan.child_end) {
            return fail("cannot duplicate a descriptor: " + detail::errno_text(errno));
        }
    } else if (mode == StreamMode::Pipe) {
        auto pipe = make_pipe();
        if (!pipe) {
            return pipe.error();
        }
        plan.child_end = child_reads ? std::move(pipe->read_end) : std::move(pipe->write_end);
        plan.parent_end = child_reads ? std::move(pipe->write_end) : std::move(pipe->read_end);
    }
    return plan;
}

// The pointers lead into the strings of texts, so that vector must outlive the result and stay
// unchanged. The closing null pointer is what execve uses to find the end of the list.
std::vector<char*> c_strings(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// errno is captured before the write can replace it. _exit skips exit handlers and the flushing of
// output buffers copied from the parent, which would otherwise run or print a second time.
[[noreturn]] void report_and_exit(int status_pipe, FailedStep step) {
    StartFailure failure{step, errno};
    while (::write(status_pipe, &failure, sizeof failure) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

// Runs in the forked child: async-signal-safe calls only, no allocation.
[[noreturn]] void exec_child(const std::array<int, 3>& streams, const char* working_dir,
                             const char* executable, char* const* argv, char* const* envp, int status_pipe) {
    // A negative entry means Inherit and leaves the target alone. dup2 clears close-on-exec on the
    // copy, so with a child end of 7 for stdin, descriptor 0 survives the exec while 7 is closed
    // by it.
    for (int target = 0; target < 3; ++target) {
        if (streams[target] >= 0 && ::dup2(streams[target], target) < 0) {
            report_and_exit(status_pipe, FailedStep::SetUpStreams);
        }
    }
    // Descriptors that other code in this program opened without
    // close-on-exec are none of the child's business either. Best effort:
    // kernels before 5.11 refuse the flag, and then only ours are covered.
    ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    // An ignored signal stays ignored across execve, so without this a parent that ignores SIGPIPE
    // would pass that on to the new program.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &default_action, nullptr);
    // The signal mask also survives execve; signals blocked on the thread that called spawn would
    // stay blocked in the child.
    sigset_t nothing_blocked;
    sigemptyset(&nothing_blocked);
    ::sigprocmask(SIG_SETMASK, &nothing_blocked, nullptr);
    // Comes before execve, so a relative executable path would be looked up from the new folder.
    if (working_dir != nullptr && ::chdir(working_dir) < 0) {
        report_and_exit(status_pipe, FailedStep::ChangeFolder);
    }
    ::execve(executable, argv, envp);
    report_and_exit(status_pipe, FailedStep::Exec);
}

std::string describe(const StartFailure& failure, const platform::ProcessSpec& spec) {
    std::string text = "cannot start \"" + spec.program + "\": ";
    switch (failure.step) {
        case FailedStep::SetUpStreams:
            text += "cannot set up its standard streams: ";
            break;
        case FailedStep::ChangeFolder:
            text += "cannot enter the working folder \"" + spec.working_dir.value_or("") + "\": ";
            break;
        // No extra phrase here: the system's text follows the program name directly, as in: cannot
        // start "tool": No such file or directory.
        case FailedStep::Exec:
            break;
    }
    return text + detail::errno_text(failure.error_number);
}

// Waits for the child's report: end of stream means execve succeeded.
std::optional<StartFailure> read_start_failure(const UniqueFd& status_read) {
    StartFailure failure{};
    auto* bytes = reinterpret_cast<char*>(&failure);
    std::size_t received = 0;
    // Blocks until the child has either reported or closed its write end through exec, so spawn
    // does not return before the outcome is settled.
    while (received < sizeof failure) {
        ssize_t count = ::read(status_read.get(), bytes + received, sizeof failure - received);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        received += static_cast<std::size_t>(count);
    }
    if (received < sizeof failure) {
        return std::nullopt;
    }
    return failure;
}

Error start_error(const platform::ProcessSpec& spec, const Error& cause) {
    return fail("cannot start \"" + spec.program + "\": " + cause.message);
}

// A child that failed to start never gets a PosixChildProcess, so its zombie must be collected
// here. The wait is short, since the child exits right after its report.
void reap_failed_child(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

Result<std::unique_ptr<platform::ChildProcess>> PosixProcessLauncher::spawn(
    const platform::ProcessSpec& spec) {
    auto command = detail::prepare_child_command(spec);
    if (!command) {
        return command.error();
    }
    // Built before the fork because the child must not allocate. command has to stay alive and
    // unmodified, as both lists point into it.
    auto argv = c_strings(command->arguments);
    auto envp = c_strings(command->environment);

    auto null_device = above_stdio(UniqueFd(::open("/dev/null", O_RDWR | O_CLOEXEC)));
    if (!null_device || !null_device->valid()) {
        return fail("cannot start \"" + spec.program + "\": cannot open /dev/null");
    }
    auto stdin_plan = plan_stream(spec.stdin_mode, true, null_device->get());
    if (!stdin_plan) {
        return start_error(spec, stdin_plan.error());
    }
    auto stdout_plan = plan_stream(spec.stdout_mode, false, null_device->get());
    if (!stdout_plan) {
        return start_error(spec, stdout_plan.error());
    }
    auto stderr_plan = plan_stream(spec.stderr_mode, false, null_device->get());
    if (!stderr_plan) {
        return start_error(spec, stderr_plan.error());
    }
    auto status_pipe = make_pipe();
    if (!status_pipe) {
        return start_error(spec, status_pipe.error());
    }
    const std::array<int, 3> child_streams{stdin_plan->child_end.get(), stdout_plan->child_end.get(),
                                           stderr_plan->child_end.get()};
    const char* working_dir = spec.working_dir ? spec.working_dir->c_str() : nullptr;

    pid_t pid = ::fork();
    if (pid < 0) {
        return fail("cannot start \"" + spec.program + "\": fork failed: " + detail::errno_text(errno));
    }
    if (pid == 0) {
        exec_child(child_streams, working_dir, command->executable.c_str(), argv.data(), envp.data(),
                   status_pipe->write_end.get());
    }

    // Our copies of the child's ends must go before reading the status pipe
    // (its end of stream is the exec) and before anyone reads the child's output.
    status_pipe->write_end.reset();
    // If the parent kept the read end of stdin open, a write after the child's death would fill
    // the pipe instead of failing with EPIPE.
    stdin_plan->child_end.reset();
    stdout_plan->child_end.reset();
    stderr_plan->child_end.reset();

    if (auto failure = read_start_failure(status_pipe->read_end)) {
        reap_failed_child(pid);
        return fail(describe(*failure, spec));
    }
    // From here on the object is responsible for reaping the pid. Streams that are not pipes pass
    // an empty descriptor, which its read and write methods report as an error.
    return std::unique_ptr<platform::ChildProcess>(std::make_unique<detail::PosixChildProcess>(
        pid, std::move(stdin_plan->parent_end), std::move(stdout_plan->parent_end),
        std::move(stderr_plan->parent_end)));
}

}  // namespace wrenhold::posix
