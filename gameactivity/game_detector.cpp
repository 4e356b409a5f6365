#include "gameactivity/game_detector.hpp"

#include <system_error>

#include "gameactivity/activity_json.hpp"
#include "gameactivity/game_choice.hpp"
#include "wrenhold/platform/thread_name.hpp"

namespace wrenhold::gameactivity {

namespace {

constexpr const char* kPollThreadName = "game-poll";
constexpr const char* kNoProcessList = "this platform cannot list its processes";

void write_disabled(shell::GameActivityState& state) {
    state.enabled = false;
    state.status = "disabled";
    state.activity.reset();
    state.last_error.reset();
}

}  // namespace

struct GameDetector::Outcome {
    std::optional<shell::GameActivity> game = std::nullopt;
    std::optional<std::string> error = std::nullopt;
};

GameDetector::GameDetector(shell::ShellContext& context, platform::ProcessList* processes,
                           DetectorOptions options)
    : context_(context), processes_(processes), options_(options) {}

Json GameDetector::state() const {
    auto& state = context_.state.game_activity;
    std::lock_guard lock(state.mutex);
    return activity_state_json(state);
}

Json GameDetector::update(const std::function<void(shell::GameActivityState&)>& change) {
    auto& state = context_.state.game_activity;
    std::lock_guard lock(state.mutex);
    change(state);
    state.updated_at_ms = context_.platform.clock.now_ms();
    return activity_state_json(state);
}

GameDetector::Outcome GameDetector::list_and_choose() {
    if (processes_ == nullptr) {
        return {.error = kNoProcessList};
    }
    auto listed = processes_->list(shutting_down_.get_token());
    if (!listed) {
        return {.error = listed.error().message};
    }
    return {.game = choose_game(*listed)};
}

Json GameDetector::apply(const Outcome& outcome) {
    return update([&](shell::GameActivityState& state) {
        // A scan still running when detection was switched off must not bring
        // back an enabled state: it writes what switching off wrote.
        if (!enabled_.load()) {
            write_disabled(state);
            return;
        }
        state.enabled = true;
        state.last_error = outcome.error;
        state.activity = outcome.error ? std::nullopt : outcome.game;
        state.status = outcome.error ? "error" : outcome.game ? "active" : "idle";
    });
}

Json GameDetector::scan() {
    if (!enabled_.load()) {
        return update(write_disabled);
    }
    // The listing runs outside the state lock; only the update holds it.
    return apply(list_and_choose());
}

Json GameDetector::set_enabled(bool enabled) {
    context_.state.settings.change(
        [enabled](shell::DesktopSettings& settings) { settings.game_activity_enabled = enabled; });
    if (!enabled) {
        enabled_.store(false);
        // An event of an earlier scan that is being sent right now goes out
        // before this answer; later ones see the flag and stay unsent.
        { std::lock_guard fence(emit_mutex_); }
        return update(write_disabled);
    }
    enabled_.store(true);
    update([](shell::GameActivityState& state) {
        state.enabled = true;
        state.status = "detecting";
        state.last_error.reset();
    });
    auto state = scan();
    start_poller();
    emit(state);
    return state;
}

void GameDetector::emit(const Json& state) {
    std::lock_guard lock(emit_mutex_);
    if (enabled_.load()) {
        context_.windows.send_event(kGameActivityEvent, state);
    }
}

void GameDetector::start_poller() {
    {
        std::lock_guard lock(sleep_mutex_);
        if (stopping_) {
            return;  // the shell is going away
        }
    }
    if (poller_running_.exchange(true)) {
        return;  // the thread that exists carries on, even if it was told to stop within this sleep
    }
    try {
        platform::start_named_thread(kPollThreadName, [self = shared_from_this()] { self->poll(); });
    } catch (const std::system_error&) {
        // No thread: the next switch-on tries again; the scans on command still work.
        poller_running_.store(false);
    }
}

bool GameDetector::sleep_one_period() {
    std::unique_lock lock(sleep_mutex_);
    return !wake_.wait_for(lock, options_.poll_period, [this] { return stopping_; });
}

void GameDetector::poll() {
    while (true) {
        if (!sleep_one_period()) {
            poller_running_.store(false);
            return;
        }
        if (!enabled_.load()) {
            poller_running_.store(false);
            // A switch-on between the two lines above saw the flag still set
            // and left the polling to this thread: take it back up.
            if (enabled_.load() && !poller_running_.exchange(true)) {
                continue;
            }
            return;
        }
        std::shared_lock gate(shell_gate_);
        if (shell_gone_) {
            poller_running_.store(false);
            return;
        }
        emit(scan());
    }
}

void GameDetector::shut_down() {
    {
        std::lock_guard lock(sleep_mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // A scan the poll thread is inside ends its listing at once; its sleep
    // ends at once too. What is left to wait for is the state update.
    shutting_down_.request_stop();
    std::unique_lock gate(shell_gate_);
    shell_gone_ = true;
}

}  // namespace wrenhold::gameactivity
