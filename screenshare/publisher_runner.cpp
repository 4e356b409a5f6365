/*
 * Starts a GStreamer launcher for a screen share, passes its stderr on as status events and ends
 * it in two steps. start() plans the arguments, stops earlier publishers, spawns the launcher and
 * hands it to the supervisor under a fresh id. The same id keys graceful_, which has its own mutex
 * and holds the handle for asking that launcher to end. Stopping first asks through these handles,
 * waits a bounded time, and then lets the supervisor kill what still runs. Stale launchers are
 * cleaned up after a stop, when the supervisor's list of running pids is current.
 */
#include "screenshare/publisher_runner.hpp"

#include <chrono>
#include <iostream>
#include <span>

#include "screenshare/publisher_status.hpp"
#include "screenshare/support_report.hpp"
#include "screenshare/text_utils.hpp"

namespace wrenhold::screenshare {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t kStderrChunk = 8192;
constexpr auto kWaitPoll = std::chrono::milliseconds(200);
// How long a stop lets launchers end by themselves (their WHIP sink deletes
// its resource within 1.5 s) before they are killed.
constexpr auto kGracefulEndBound = std::chrono::milliseconds(2500);

// Read on the steady clock, so a change of the wall clock can't distort it. Part milliseconds are
// cut off: 1.9 ms gives 1.
std::int64_t elapsed_ms(SteadyClock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - since).count();
}

// The one shape of a refused start; `reason` is "unsupported", "bad-options" or "spawn-failed",
// and the support report goes along with each.
Json failure(const std::string& reason, const std::string& message, Json support) {
    return {{"ok", false}, {"reason", reason}, {"message", message}, {"support", std::move(support)}};
}

// Tells a sink's own properties from what follows them: "name=ws" counts, while "!" or a bare
// element name ends the run.
bool is_sink_property(const std::string& argument) {
    return argument != "!" && argument.find('=') != std::string::npos;
}

Json status_payload(const std::string& id, const std::string& level, const std::string& message,
                    const platform::Clock& clock) {
    return {{"publisherId", id}, {"level", level}, {"message", message}, {"at", clock.now_ms()}};
}

// The payload callback keeps a reference to the clock and the kind refers to the id counter, so
// both must outlive the supervisor built from it.
shell::ChildKind publisher_kind(shell::IdCounter& ids, const platform::Clock& clock) {
    return {.thread_prefix = "whip",
            .ids = ids,
            .stopped_event = "native-whip-publisher-stopped",
            .stopped_payload =
                [&clock](const std::string& id, const shell::ChildEnd& end) {
                    Json payload = {{"publisherId", id}};
                    // The payload has either "code" and "signal", where the one that doesn't apply
                    // is null, or "error" alone when no exit status is known.
                    if (end.status) {
                        // A launcher ended by a signal (our own SIGKILL included) has no exit code.
                        payload["code"] = end.status->code ? Json(*end.status->code) : Json(nullptr);
                        payload["signal"] = end.status->signal ? Json(*end.status->signal) : Json(nullptr);
                    } else {
                        payload["error"] = end.error;
                    }
                    payload["at"] = clock.now_ms();
                    return payload;
                },
            .exit_poll = kWaitPoll,
            .stop_waits_for_end = true};
}

// Launcher stderr: each read is one chunk, reported when it carries a phrase
// the pages care about (every chunk in debug mode, read again each time).
shell::PipeListener launcher_error_listener(const std::string& id, const platform::Environment& environment,
                                            const platform::Clock& clock) {
    // The callbacks run after start() has returned, so they hold a copy of the id; the environment
    // and clock are references and must outlive the publisher.
    return {.read_bytes = kStderrChunk,
            .on_read =
                [id, &environment, &clock](std::span<const char> bytes, platform::WindowShell& windows) {
                    // A read can end inside a multi-byte character, and nlohmann::json throws when
                    // it dumps invalid UTF-8, so the bytes are converted before they go into a
                    // payload.
                    const std::string chunk = utf8_lossy(std::string_view(bytes.data(), bytes.size()));
                    const bool debug = whip_debug_enabled(environment.get("WRENHOLD_NATIVE_WHIP_DEBUG"));
                    if (auto level = chunk_level(chunk, debug)) {
                        windows.send_event("native-whip-publisher-status",
                                           status_payload(id, *level, chunk, clock));
                    }
                },
            .on_error =
                [id, &clock](const std::string& error, platform::WindowShell& windows) {
                    windows.send_event("native-whip-publisher-status",
                                       status_payload(id, "warn", "stderr read failed: " + error, clock));
                }};
}

}  // namespace

shell::IdCounter& publisher_ids() {
    // Created on first use, which C++ makes thread-safe; runners left at the default share this
    // counter.
    static shell::IdCounter ids;
    return ids;
}

// Walks the arguments once and copies what it doesn't replace. For example "! whipsink name=ws
// a=b" becomes "! fakesink name=whipsink-test sync=false": the inner loop skips both old
// properties, which fakesink might not know.
Arguments with_test_sink(const Arguments& arguments) {
    Arguments out;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        if (argument == "whipsink" || argument == "whipclientsink") {
            // The name keeps "whipsink" so the stale-launcher cleanup still knows it.
            out.insert(out.end(), {"fakesink", "name=whipsink-test", "sync=false"});
            while (i + 1 < arguments.size() && is_sink_property(arguments[i + 1])) ++i;
        } else if (argument == "whip.") {
            // In launch syntax "whip." links to the element named whip. That name goes away with
            // the replaced sink, so this branch gets a fakesink of its own.
            out.insert(out.end(), {"fakesink", "sync=false"});
        } else {
            out.push_back(argument);
        }
    }
    return out;
}

// deps_ is declared before supervisor_ and so is filled first; the supervisor must be built from
// deps_, because the parameter has been moved from by then.
PublisherRunner::PublisherRunner(PublisherRunnerDeps deps)
    : deps_(std::move(deps)),
      supervisor_(publisher_kind(deps_.ids, deps_.clock), deps_.table, deps_.windows, deps_.clock) {}

// The supervisor, destroyed next, reports the ends of what this stops.
PublisherRunner::~PublisherRunner() { stop_all(); }

// The order decides what a failure costs. A missing launcher or a rejected plan returns before
// stop_all(), so a running publisher goes on; a failed spawn comes after it, when the earlier
// publishers are already gone.
Json PublisherRunner::start(const Json& options) {
    const auto t0 = SteadyClock::now();
    auto& services = *deps_.services;
    // A probe that throws must not cost the page its reply, so it becomes the probe_failed()
    // report.
    auto support = [&services] {
        try {
            return services.support().report(false);
        } catch (const std::exception& e) {
            std::cerr << "[native-whip] support probe failed: " << e.what() << '\n';
            return SupportReporter::probe_failed();
        }
    };

    auto launcher = services.launcher();
    if (!launcher) {
        const auto& profile = services.profile();
        return failure("unsupported",
                       profile.product_launcher + " or " + profile.gst_launcher + " was not found.",
                       support());
    }
    auto launch = services.pipeline().plan(*launcher, options);
    if (!launch) return failure("bad-options", launch.error().message, support());
    auto* arguments = &launch->arguments;
    const std::int64_t args_built_ms = elapsed_ms(t0);
    if (deps_.test_sink) *arguments = with_test_sink(*arguments);

    // Both run before the spawn: the new launcher carries the marker but isn't supervised yet, so
    // its pid would be missing from the running pids given to the cleanup.
    stop_all();
    clean_up_stale();

    const std::string id = supervisor_.next_id();
    platform::ProcessSpec spec;
    spec.program = launcher->string();
    spec.args = *arguments;
    // Later writes win: the launcher's environment comes first, then GST_DEBUG and the marker, and
    // last the plan's own variables, which can replace any of them.
    for (auto& [name, value] : services.child_environment_for(*launcher)) spec.env_set[name] = value;
    spec.env_set["GST_DEBUG"] = deps_.environment.get("GST_DEBUG").value_or(kDefaultGstDebug);
    spec.env_set[kPublisherMarkerVariable] = deps_.marker_value;
    for (auto& [name, value] : launch->environment) spec.env_set[name] = value;
    // Only stderr has a listener. A piped stdout that nobody reads would fill up and block the
    // launcher.
    spec.stdin_mode = platform::StreamMode::Null;
    spec.stdout_mode = platform::StreamMode::Null;
    spec.stderr_mode = platform::StreamMode::Pipe;
    auto child = deps_.processes.spawn(spec);
    if (child) {
        // Needs the pid, so it comes after the spawn and before `child` is moved into the
        // supervisor. Without a handle, a stop goes straight to the supervisor.
        if (auto handle = watch_for_graceful_end((*child)->pid())) {
            std::lock_guard lock(graceful_mutex_);
            graceful_[id] = std::move(handle);
        }
    }
    if (!child) {
        return failure("spawn-failed", "Failed to start GStreamer publisher: " + child.error().message,
                       support());
    }
    // Also counted from t0, so it includes the planning and the stopping of earlier publishers: 40
    // ms to plan, 300 ms to stop and 10 ms to spawn give 40 and 350.
    const std::int64_t spawn_elapsed_ms = elapsed_ms(t0);

    const std::string start_line =
        "spawn gstreamer=" + path_text(*launcher) + " args_built_ms=" + std::to_string(args_built_ms) +
        " spawn_elapsed_ms=" + std::to_string(spawn_elapsed_ms) + " args=" + masked_arguments(*arguments);
    auto supervised = supervisor_.supervise(
        id, std::move(*child),
        {.stdout_pipe = std::nullopt,
         .stderr_pipe = launcher_error_listener(id, deps_.environment, deps_.clock)},
        {"native-whip-publisher-status", status_payload(id, "info", start_line, deps_.clock)});
    if (!supervised) {
        return failure("spawn-failed", "Failed to start GStreamer publisher: " + supervised.error().message,
                       support());
    }

    Json reply = {{"ok", true},
                  {"publisherId", id},
                  {"backend", "gstreamer"},
                  {"gstPath", path_text(*launcher)},
                  {"argsBuiltMs", args_built_ms},
                  {"spawnElapsedMs", spawn_elapsed_ms}};
    const bool object = options.is_object();
    reply["captureMode"] = capture_mode(options);
    auto source = object ? options.find("sourceId") : options.end();
    // `options` may be any JSON value; the source id is echoed unchanged, and is null when absent.
    reply["sourceId"] = object && source != options.end() ? *source : Json(nullptr);
    reply["support"] = support();
    return reply;
}

void PublisherRunner::stop(const Json& publisher_id) {
    if (publisher_id.is_string() && !publisher_id.get<std::string>().empty()) {
        const auto& id = publisher_id.get<std::string>();
        // Must come before the supervisor's stop, which would otherwise kill the launcher before
        // its sink could delete the WHIP resource.
        end_gracefully(id);
        supervisor_.stop(id);
    } else {
        stop_all();
    }
    clean_up_stale();
}

void PublisherRunner::stop_all() {
    end_gracefully(std::nullopt);
    supervisor_.stop_all();
}

// Asks the launchers to end by themselves (all at once, then waits for each
// within one bound); whatever is still running afterwards is killed by the
// supervisor's stop as before.
void PublisherRunner::end_gracefully(const std::optional<std::string>& id) {
    std::vector<std::unique_ptr<GracefulEnd>> ending;
    {
        // The handles are moved out under the lock and waited for without it, so a start() that
        // stores its handle isn't held up for the whole bound. An id with no handle leaves the
        // list empty, and nothing is waited for.
        std::lock_guard lock(graceful_mutex_);
        if (id) {
            if (auto found = graceful_.find(*id); found != graceful_.end()) {
                ending.push_back(std::move(found->second));
                graceful_.erase(found);
            }
        } else {
            for (auto& [_, handle] : graceful_) ending.push_back(std::move(handle));
            graceful_.clear();
        }
    }
    for (auto& handle : ending) handle->request();
    // One deadline for all, taken after every request is out: if the first launcher needs 2000 ms,
    // the second has 500 ms left. Once time is up or a wait returns false, the rest are left to
    // the supervisor.
    const auto deadline = SteadyClock::now() + kGracefulEndBound;
    for (auto& handle : ending) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0 || !handle->wait(left)) break;
    }
}

void PublisherRunner::clean_up_stale() {
    // A null cleanup means there is none for this runner. The running pids let it tell our own
    // launchers from left-behind ones.
    if (deps_.stale_cleanup) deps_.stale_cleanup->run(supervisor_.running_pids());
}

void PublisherRunner::shut_down() {
    // The supervisor is shut down last, since the two steps before it still use it to stop
    // children and list their pids.
    stop_all();
    clean_up_stale();
    supervisor_.shut_down();
}

}  // namespace wrenhold::screenshare
