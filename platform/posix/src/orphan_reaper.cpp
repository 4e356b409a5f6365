/*
 * Collects the exit of children that nobody waits for any more. adopt_orphan puts a pid in a
 * shared list and starts a detached thread if none is running; that thread polls the list and
 * leaves once it is empty. The mutex guards both the list and the running flag, so a new pid is
 * either seen by the current thread or starts another.
 */
#include "orphan_reaper.hpp"

#include <pthread.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace wrenhold::posix::detail {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(200);

struct Orphans {
    std::mutex mutex;
    std::vector<pid_t> pids;
    bool reaper_running = false;
};

// Never destroyed: the detached reaper may still run while static objects are
// torn down at exit.
Orphans& orphans() {
    static auto* instance = new Orphans();
    return *instance;
}

// waitpid gives 0 while the child runs, its pid once reaped, and -1 when there is no such child to
// wait for; the last two both drop the entry.
bool ended_or_gone(pid_t pid) {
    int status = 0;
    pid_t result = 0;
    do {
        result = ::waitpid(pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    return result != 0;
}

void reap_until_empty() {
    ::pthread_setname_np(::pthread_self(), "orphan-reaper");
    auto& state = orphans();
    while (true) {
        std::this_thread::sleep_for(kPollInterval);
        std::lock_guard lock(state.mutex);
        std::erase_if(state.pids, ended_or_gone);
        if (state.pids.empty()) {
            // Cleared under the same lock as the emptiness check, so a pid adopted right
            // afterwards starts a fresh thread.
            state.reaper_running = false;
            return;
        }
    }
}

}  // namespace

void adopt_orphan(pid_t pid) {
    auto& state = orphans();
    std::lock_guard lock(state.mutex);
    state.pids.push_back(pid);
    if (!state.reaper_running) {
        std::thread(reap_until_empty).detach();
        state.reaper_running = true;
    }
}

}  // namespace wrenhold::posix::detail
