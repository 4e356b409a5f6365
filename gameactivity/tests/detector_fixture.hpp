/*
 * Runs a detector behind its real commands on a fake platform, so that a test acts through call()
 * and watches the events that come out. The test sets a ScriptedProcessList, the detector lists it
 * on the calling thread or the poll thread, and the outcome arrives as a reply or through
 * EventRecorder. Both classes guard their data with a mutex and wake waiters on a change, because
 * the poll thread works alongside the test. The fake clock stands still until a test moves it,
 * while the waits run on real time.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gameactivity/gameactivity_commands.hpp"
#include "shell/tests/fakes.hpp"

namespace wrenhold::gameactivity::testing {

using namespace std::chrono_literals;
using shell::Json;

// Events from any thread, with waits that always have a deadline.
class EventRecorder final : public shell::testing::FakeWindowShell {
public:
    void send_event(const std::string& event, const Json& payload) override {
        {
            std::lock_guard lock(mutex_);
            events_.push_back({event, payload});
        }
        // Notified after the lock is gone, so that a woken waiter can take it at once.
        changed_.notify_all();
    }

    std::vector<Json> payloads() const {
        std::lock_guard lock(mutex_);
        std::vector<Json> out;
        for (const auto& [name, payload] : events_) {
            if (name == kGameActivityEvent) out.push_back(payload);
        }
        return out;
    }
    // Waits for a game-activity-state payload that `match` accepts, after the first `skip` ones.
    std::optional<Json> wait_for(const std::function<bool(const Json&)>& match, std::size_t skip = 0,
                                 std::chrono::milliseconds limit = 5s) {
        std::unique_lock lock(mutex_);
        std::optional<Json> found;
        changed_.wait_for(lock, limit, [&] {
            // Counting restarts at the first event on each wake-up, so an event that came before
            // the wait is found too.
            std::size_t seen = 0;
            for (const auto& [name, payload] : events_) {
                // The short circuit keeps other events out of the count. With skip 1, the first
                // game activity event is passed over and the second goes to match.
                if (name != kGameActivityEvent || seen++ < skip) continue;
                if (match(payload)) {
                    found = payload;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<std::string, Json>> events_;
};

class SteppingClock final : public platform::Clock {
public:
    std::int64_t now_ms() const override { return now.load(); }
    // Atomic, since tests move the time while the poll thread may read it.
    std::atomic<std::int64_t> now{1'700'000'000'000};
};

// A process list the test sets; it can hold a caller inside list() until
// released, or until the caller's stop, like a script that never ends.
class ScriptedProcessList final : public platform::ProcessList {
public:
    Result<std::vector<platform::ListedProcess>> list(std::stop_token stop) override {
        std::unique_lock lock(mutex_);
        ++calls_;
        // Wakes wait_calls() before this call may block, which is how a test learns that a scan is
        // under way.
        changed_.notify_all();
        // The wait returns the predicate's value, so false means a stop came while the call was
        // still held. With hold_from_ 2, call 1 passes and call 2 blocks; 0 holds nobody.
        if (!changed_.wait(lock, stop, [&] { return hold_from_ == 0 || calls_ < hold_from_ || released_; })) {
            return fail("the listing was stopped");
        }
        return result_;
    }
    void set(Result<std::vector<platform::ListedProcess>> result) {
        std::lock_guard lock(mutex_);
        result_ = std::move(result);
    }
    // Calls from the n-th on wait inside list() until release().
    void hold_from(int call) {
        std::lock_guard lock(mutex_);
        hold_from_ = call;
        // Undoes an earlier release, which would let the held calls straight through.
        released_ = false;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }
    bool wait_calls(int count, std::chrono::milliseconds limit = 5s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return calls_ >= count; });
    }
    int calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    Result<std::vector<platform::ListedProcess>> result_ = std::vector<platform::ListedProcess>{};
    int calls_ = 0;
    int hold_from_ = 0;
    bool released_ = false;
};

// One detector over the real settings store and command table, fake platform.
class DetectorHarness {
public:
    explicit DetectorHarness(platform::ProcessList* processes,
                             DetectorOptions options = {.poll_period = std::chrono::milliseconds(20)})
        : folders(temp.path()),
          state(std::move(shell::create_app_state(folders, clock).value())),
          context{*state, windows, {launcher, folders, startup, links, environment, clock}, cleanup} {
        register_gameactivity_commands(table, context, processes, options);
    }
    // Runs while the members are still alive, as the detector keeps using the context until it is
    // shut down.
    ~DetectorHarness() { cleanup.run(); }

    Json call(const std::string& name, const Json& args = Json::object()) {
        std::optional<shell::Reply> reply;
        // A command that has not answered when dispatch returns is reported as rejected with "no
        // answer".
        table.dispatch(name, args, shell::Responder(name, [&](const shell::Reply& r) { reply = r; }),
                       workers);
        if (!reply || !reply->ok()) {
            return Json{{"rejected", reply ? reply->error().message : "no answer"}};
        }
        return reply->value();
    }
    std::string settings_text() const {
        std::ifstream in(state->settings_path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Members are built in this order: folders needs temp, state needs folders and clock, and
    // context refers to members above it. On destruction the table goes first, and with it the
    // commands' hold on the detector.
    shell::testing::TempDir temp;
    shell::testing::FakeFolders folders;
    SteppingClock clock;
    EventRecorder windows;
    shell::testing::FakeStartup startup;
    shell::testing::FakeLinks links;
    shell::testing::FakeEnvironment environment;
    shell::testing::NoProcesses launcher;
    shell::ExitCleanup cleanup;
    shell::testing::InlineWorkers workers;
    std::unique_ptr<shell::AppState> state;
    shell::ShellContext context;
    shell::CommandTable table;
};

// Threads of this process that carry the poll thread's name.
inline int poll_threads() {
    int count = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        // A thread can end between the listing and this read; its name then stays empty and is not
        // counted.
        std::ifstream in(task.path() / "comm");
        std::string name;
        std::getline(in, name);
        count += name == "game-poll" ? 1 : 0;
    }
    return count;
}

inline bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tried before the deadline is looked at, so it gets at least one try.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

}  // namespace wrenhold::gameactivity::testing
