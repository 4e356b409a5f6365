/*
 * Runs a child process against a deadline while detached threads collect its output. The caller
 * polls for the exit, ends the child when time is up, and otherwise waits until the readers are
 * done or the same deadline passes. Child and buffers have shared ownership, so a reader may
 * outlive the call.
 */
#include "screenshare/bounded_run.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace wrenhold::screenshare {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Collected {
    std::mutex mutex;
    std::condition_variable done;
    std::string out, err;
    int open_pipes = 0;
};

void drain(std::shared_ptr<platform::ChildProcess> child, std::shared_ptr<Collected> collected, bool errors) {
    char buffer[8192];
    while (true) {
        // The read happens outside the lock, so a quiet stream does not hold up the other; a
        // failed read ends the loop just as the end of the stream does.
        auto read = errors ? child->read_stderr(buffer) : child->read_stdout(buffer);
        if (!read || *read == 0) break;
        std::lock_guard lock(collected->mutex);
        (errors ? collected->err : collected->out).append(buffer, *read);
    }
    std::lock_guard lock(collected->mutex);
    --collected->open_pipes;
    collected->done.notify_all();
}

}  // namespace

Result<platform::CompletedProcess> run_bounded(platform::ProcessLauncher& processes,
                                               platform::ProcessSpec spec, std::chrono::milliseconds bound) {
    const auto deadline = SteadyClock::now() + bound;
    auto spawned = processes.spawn(spec);
    if (!spawned) return spawned.error();
    std::shared_ptr<platform::ChildProcess> child(std::move(*spawned));
    auto collected = std::make_shared<Collected>();
    for (bool errors : {false, true}) {
        if ((errors ? spec.stderr_mode : spec.stdout_mode) != platform::StreamMode::Pipe) continue;
        ++collected->open_pipes;
        std::thread(drain, child, collected, errors).detach();
    }
    std::optional<platform::ExitStatus> status;
    while (!(status = child->try_wait())) {
        // The exit is checked before the clock, so a child that ended during the last nap still
        // counts as finished.
        if (SteadyClock::now() >= deadline) {
            (void)child->terminate();
            child->wait();
            return fail(spec.program + " did not finish within " + std::to_string(bound.count()) + " ms");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::unique_lock lock(collected->mutex);
    // The output is complete once the pipes close; a grandchild holding one
    // open gets what is left of the bound.
    collected->done.wait_until(lock, deadline, [&] { return collected->open_pipes == 0; });
    // The text is copied under the lock: after the deadline a reader may still append, and the
    // output may then be partial.
    return platform::CompletedProcess{*status, collected->out, collected->err};
}

}  // namespace wrenhold::screenshare
