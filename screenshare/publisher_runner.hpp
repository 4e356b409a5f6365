#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "screenshare/publisher_entry.hpp"
#include "screenshare/screenshare_services.hpp"
#include "screenshare/stale_publishers.hpp"
#include "shell/state/app_state.hpp"
#include "wrenhold/platform/window_shell.hpp"

namespace wrenhold::screenshare {

inline constexpr const char* kDefaultGstDebug = "2,webrtc-whip-signaller:3,webrtcbin:3,whipsink:3";

struct PublisherRunnerDeps {
    std::shared_ptr<ScreenshareServices> services;
    shell::ProcessTable<std::shared_ptr<shell::PublisherEntry>>& table;
    platform::WindowShell& windows;
    platform::ProcessLauncher& processes;
    const platform::Environment& environment;
    const platform::Clock& clock;
    std::unique_ptr<StalePublisherCleanup> stale_cleanup;
    std::string marker_value = kPublisherMarkerValue;
    // Linux profile, command host only: swap the WHIP sink for a local one.
    bool test_sink = false;
};

// Starts, supervises and stops the native WHIP publishers. Each publisher has
// an stderr reader and a waiter thread; both are joined before this object
// goes away, so no event is sent into a shell that has shut down.
class PublisherRunner {
public:
    explicit PublisherRunner(PublisherRunnerDeps deps);
    ~PublisherRunner();
    PublisherRunner(const PublisherRunner&) = delete;
    PublisherRunner& operator=(const PublisherRunner&) = delete;

    Json start(const Json& options);
    // A non-empty string stops that publisher, anything else every one.
    void stop(const Json& publisher_id);
    void stop_all();
    void clean_up_stale();
    // Quitting: stop everything, clean up, and wait for the threads.
    void shut_down();

private:
    using EntryPtr = std::shared_ptr<shell::PublisherEntry>;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    std::string next_id();
    std::optional<EntryPtr> take(const std::string& id);
    static void stop_entry(const EntryPtr& entry);
    void emit_status(const std::string& id, const std::string& level, const std::string& message);
    void read_errors(const std::string& id, EntryPtr entry);
    void wait_for_end(const std::string& id, EntryPtr entry);
    Json stopped_payload(const std::string& id, const platform::ExitStatus& status) const;
    void launch_worker(std::function<void()> body);
    void join_finished_workers(bool all);
    std::set<int> live_pids();

    PublisherRunnerDeps deps_;
    std::atomic<std::uint64_t> counter_{0};
    std::mutex workers_mutex_;
    std::vector<Worker> workers_;
};

// Arguments with the WHIP sink (and the audio branch's link to it) replaced
// by local sinks, so a pipeline can run without a WHIP server.
Arguments with_test_sink(const Arguments& arguments);

}  // namespace wrenhold::screenshare
