#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <shared_mutex>
#include <stop_token>

#include "shell/app/shell_context.hpp"
#include "wrenhold/platform/process_list.hpp"

namespace wrenhold::gameactivity {

using Json = nlohmann::ordered_json;

inline constexpr const char* kGameActivityEvent = "game-activity-state";

struct DetectorOptions {
    // Counted from the end of one scan to the start of the next.
    std::chrono::milliseconds poll_period{15'000};
};

// Finds the catalog game being played by scanning the process list, on a
// command and, while switched on, from one poll thread.
class GameDetector : public std::enable_shared_from_this<GameDetector> {
public:
    // `processes` may be null where the platform has no process list; every
    // scan then reports an error.
    GameDetector(shell::ShellContext& context, platform::ProcessList* processes,
                 DetectorOptions options = {});

    Json state() const;
    Json set_enabled(bool enabled);
    // A scan at once, without an event.
    Json scan();

    // Before the shell's objects go: wakes the poll thread so that it ends at
    // once, and waits only for a scan it is inside. After this no event is sent.
    void shut_down();

    bool poller_running() const { return poller_running_.load(); }

private:
    struct Outcome;
    Outcome list_and_choose();
    Json apply(const Outcome& outcome);
    Json update(const std::function<void(shell::GameActivityState&)>& change);
    void emit(const Json& state);
    void start_poller();
    void poll();
    bool sleep_one_period();

    shell::ShellContext& context_;
    platform::ProcessList* processes_;
    const DetectorOptions options_;

    std::atomic<bool> enabled_{false};
    std::atomic<bool> poller_running_{false};

    // Held (shared) by the poll thread while it uses the shell; shut_down
    // takes it exclusively and closes it for good.
    std::shared_mutex shell_gate_;
    bool shell_gone_ = false;

    // Orders events against switching off: once a switch-off has passed it,
    // no event of an earlier scan can follow.
    std::mutex emit_mutex_;

    // Requested by shut_down: a listing in progress gives up at once.
    std::stop_source shutting_down_;

    std::mutex sleep_mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

}  // namespace wrenhold::gameactivity
