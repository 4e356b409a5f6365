#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "screenshare/graceful_end.hpp"
#include "screenshare/screenshare_services.hpp"
#include "screenshare/stale_publishers.hpp"
#include "shell/supervisor/supervisor.hpp"
#include "wrenhold/platform/window_shell.hpp"

namespace wrenhold::screenshare {

inline constexpr const char* kDefaultGstDebug = "2,webrtc-whip-signaller:3,webrtcbin:3,whipsink:3";

// The publisher ids of the whole process.
shell::IdCounter& publisher_ids();

struct PublisherRunnerDeps {
    std::shared_ptr<ScreenshareServices> services;
    shell::ChildTable& table;
    platform::WindowShell& windows;
    platform::ProcessLauncher& processes;
    const platform::Environment& environment;
    const platform::Clock& clock;
    std::unique_ptr<StalePublisherCleanup> stale_cleanup;
    std::string marker_value = kPublisherMarkerValue;
    // Linux profile, command host only: swap the WHIP sink for a local one.
    bool test_sink = false;
    shell::IdCounter& ids = publisher_ids();
};

// Starts and stops the native WHIP publishers, and turns what a launcher
// writes to its stderr into status events. Publishers never outlive the
// shell: quitting, or this object going away, stops them first.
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
    // Quitting: stop everything, clean up, and let the supervisor report the
    // ends (within its bound, never waiting for a reader).
    void shut_down();

private:
    PublisherRunnerDeps deps_;
    void end_gracefully(const std::optional<std::string>& id);

    std::mutex graceful_mutex_;
    std::map<std::string, std::unique_ptr<GracefulEnd>> graceful_;
    // Declared last: destroyed first, while the handles above still exist.
    shell::Supervisor supervisor_;
};

// Arguments with the WHIP sink (and the audio branch's link to it) replaced
// by local sinks, so a pipeline can run without a WHIP server.
Arguments with_test_sink(const Arguments& arguments);

}  // namespace wrenhold::screenshare
