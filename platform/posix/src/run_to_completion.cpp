// Platform-neutral: written only against the ChildProcess interface.
#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "wrenhold/platform/process.hpp"

namespace wrenhold::platform {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Reader = Result<std::size_t> (ChildProcess::*)(std::span<char>);

constexpr auto kPollInterval = std::chrono::milliseconds(10);

// What the pipe readers and the waiting caller share. The readers are never
// joined: a grandchild may hold a pipe open long after the child has ended,
// and the caller's bound must hold all the same.
struct Collected {
    std::mutex mutex;
    std::condition_variable changed;
    std::string out;
    std::string err;
    std::optional<Error> failure;
    bool over_limit = false;
    int open_pipes = 2;
};

// Reads one pipe to its end. Past the limit it keeps reading, so that the
// child never blocks on a full pipe, but keeps nothing more.
void drain(const std::shared_ptr<ChildProcess>& child, const std::shared_ptr<Collected>& collected,
           Reader read, std::string Collected::*into, std::size_t limit) {
    std::array<char, std::size_t{64} * 1024> buffer{};
    while (true) {
        auto count = (child.get()->*read)(buffer);
        std::lock_guard lock(collected->mutex);
        if (!count || *count == 0) {
            if (!count && !collected->failure) collected->failure = count.error();
            --collected->open_pipes;
            collected->changed.notify_all();
            return;
        }
        std::string& text = (*collected).*into;
        if (text.size() + *count > limit) {
            collected->over_limit = true;
            collected->changed.notify_all();
            continue;
        }
        text.append(buffer.data(), *count);
    }
}

}  // namespace

Result<CompletedProcess> run_to_completion(ProcessLauncher& launcher, ProcessSpec spec, RunBounds bounds) {
    const auto deadline = SteadyClock::now() + bounds.time;
    spec.stdin_mode = StreamMode::Null;
    spec.stdout_mode = StreamMode::Pipe;
    spec.stderr_mode = StreamMode::Pipe;
    auto spawned = launcher.spawn(spec);
    if (!spawned) {
        return spawned.error();
    }
    std::shared_ptr<ChildProcess> child(std::move(*spawned));
    auto collected = std::make_shared<Collected>();
    // Both pipes are drained at once: a child that fills the stderr pipe
    // while we wait on stdout would otherwise block forever.
    std::thread(drain, child, collected, &ChildProcess::read_stdout, &Collected::out, bounds.output_bytes)
        .detach();
    std::thread(drain, child, collected, &ChildProcess::read_stderr, &Collected::err, bounds.output_bytes)
        .detach();

    const auto end_child = [&](const std::string& why) -> Result<CompletedProcess> {
        (void)child->terminate();
        child->wait();
        return fail(spec.program + " " + why);
    };
    std::optional<ExitStatus> status;
    while (!(status = child->try_wait())) {
        if (bounds.stop.stop_requested()) {
            return end_child("was stopped: the program is shutting down");
        }
        if (SteadyClock::now() >= deadline) {
            return end_child("did not finish within " + std::to_string(bounds.time.count()) + " ms");
        }
        std::unique_lock lock(collected->mutex);
        if (collected->over_limit) {
            lock.unlock();
            return end_child("printed more than " + std::to_string(bounds.output_bytes) + " bytes");
        }
        collected->changed.wait_for(lock, kPollInterval);
    }
    std::unique_lock lock(collected->mutex);
    // The output is complete once the pipes close; a grandchild holding one
    // open gets what is left of the bound.
    collected->changed.wait_until(lock, deadline,
                                  [&] { return collected->open_pipes == 0 || bounds.stop.stop_requested(); });
    if (collected->over_limit) {
        return fail(spec.program + " printed more than " + std::to_string(bounds.output_bytes) + " bytes");
    }
    if (collected->failure) {
        return *collected->failure;
    }
    return CompletedProcess{*status, collected->out, collected->err};
}

}  // namespace wrenhold::platform
