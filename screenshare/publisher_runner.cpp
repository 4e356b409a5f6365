#include "screenshare/publisher_runner.hpp"

#include <chrono>
#include <iostream>

#include "screenshare/publisher_status.hpp"
#include "screenshare/support_report.hpp"
#include "screenshare/text_utils.hpp"

namespace wrenhold::screenshare {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t kStderrChunk = 8192;
constexpr auto kWaitPoll = std::chrono::milliseconds(200);

std::int64_t elapsed_ms(SteadyClock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - since).count();
}

Json failure(const std::string& reason, const std::string& message, Json support) {
    return {{"ok", false}, {"reason", reason}, {"message", message}, {"support", std::move(support)}};
}

bool is_sink_property(const std::string& argument) {
    return argument != "!" && argument.find('=') != std::string::npos;
}

}  // namespace

Arguments with_test_sink(const Arguments& arguments) {
    Arguments out;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        if (argument == "whipsink" || argument == "whipclientsink") {
            // The name keeps "whipsink" so the stale-launcher cleanup still knows it.
            out.insert(out.end(), {"fakesink", "name=whipsink-test", "sync=false"});
            while (i + 1 < arguments.size() && is_sink_property(arguments[i + 1])) ++i;
        } else if (argument == "whip.") {
            out.insert(out.end(), {"fakesink", "sync=false"});
        } else {
            out.push_back(argument);
        }
    }
    return out;
}

PublisherRunner::PublisherRunner(PublisherRunnerDeps deps) : deps_(std::move(deps)) {}

PublisherRunner::~PublisherRunner() {
    stop_all();
    join_finished_workers(true);
}

Json PublisherRunner::start(const Json& options) {
    const auto t0 = SteadyClock::now();
    auto& services = *deps_.services;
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
        return failure("unsupported", "WrenholdStreamer.exe or gst-launch-1.0.exe was not found.", support());
    }
    auto arguments = services.pipeline().build(*launcher, options);
    if (!arguments) return failure("bad-options", arguments.error().message, support());
    const std::int64_t args_built_ms = elapsed_ms(t0);
    if (deps_.test_sink) *arguments = with_test_sink(*arguments);

    stop_all();
    clean_up_stale();
    join_finished_workers(false);

    const std::string id = next_id();
    platform::ProcessSpec spec;
    spec.program = launcher->string();
    spec.args = *arguments;
    for (auto& [name, value] : services.child_environment_for(*launcher)) spec.env_set[name] = value;
    spec.env_set["GST_DEBUG"] = deps_.environment.get("GST_DEBUG").value_or(kDefaultGstDebug);
    spec.env_set[kPublisherMarkerVariable] = deps_.marker_value;
    spec.stdin_mode = platform::StreamMode::Null;
    spec.stdout_mode = platform::StreamMode::Null;
    spec.stderr_mode = platform::StreamMode::Pipe;
    auto child = deps_.processes.spawn(spec);
    if (!child) {
        return failure("spawn-failed", "Failed to start GStreamer publisher: " + child.error().message,
                       support());
    }
    const std::int64_t spawn_elapsed_ms = elapsed_ms(t0);

    auto entry = std::make_shared<shell::PublisherEntry>(std::move(*child));
    {
        std::lock_guard lock(deps_.table.mutex);
        deps_.table.entries[id] = entry;
    }
    emit_status(id, "info",
                "spawn gstreamer=" + path_text(*launcher) + " args_built_ms=" +
                    std::to_string(args_built_ms) + " spawn_elapsed_ms=" + std::to_string(spawn_elapsed_ms) +
                    " args=" + masked_arguments(*arguments));
    try {
        launch_worker([this, id, entry] { read_errors(id, entry); });
        launch_worker([this, id, entry] { wait_for_end(id, entry); });
    } catch (const std::system_error& e) {
        // Without its waiter nobody would report the end: do not leave it running.
        if (take(id)) stop_entry(entry);
        return failure("spawn-failed", std::string("Failed to start GStreamer publisher: ") + e.what(),
                       support());
    }

    Json reply = {{"ok", true},
                  {"publisherId", id},
                  {"backend", "gstreamer"},
                  {"gstPath", path_text(*launcher)},
                  {"argsBuiltMs", args_built_ms},
                  {"spawnElapsedMs", spawn_elapsed_ms}};
    const bool object = options.is_object();
    auto mode = object ? options.find("captureMode") : options.end();
    reply["captureMode"] =
        object && mode != options.end() && mode->is_string() ? *mode : Json("monitor-dxgi");
    auto source = object ? options.find("sourceId") : options.end();
    reply["sourceId"] = object && source != options.end() ? *source : Json(nullptr);
    reply["support"] = support();
    return reply;
}

void PublisherRunner::stop(const Json& publisher_id) {
    if (publisher_id.is_string() && !publisher_id.get<std::string>().empty()) {
        if (auto entry = take(publisher_id.get<std::string>())) stop_entry(*entry);
    } else {
        stop_all();
    }
    clean_up_stale();
}

void PublisherRunner::stop_all() {
    std::map<std::string, EntryPtr> taken;
    {
        std::lock_guard lock(deps_.table.mutex);
        taken.swap(deps_.table.entries);
    }
    for (auto& [id, entry] : taken) stop_entry(entry);
}

void PublisherRunner::clean_up_stale() {
    if (deps_.stale_cleanup) deps_.stale_cleanup->run(live_pids());
}

void PublisherRunner::shut_down() {
    stop_all();
    clean_up_stale();
    join_finished_workers(true);
}

std::string PublisherRunner::next_id() {
    const std::int64_t now = deps_.clock.now_ms();
    const std::uint64_t sequence = counter_.fetch_add(1) + 1;
    return std::to_string(now < 0 ? 0 : now) + "-" + std::to_string(sequence);
}

std::optional<PublisherRunner::EntryPtr> PublisherRunner::take(const std::string& id) {
    std::lock_guard lock(deps_.table.mutex);
    auto found = deps_.table.entries.find(id);
    if (found == deps_.table.entries.end()) return std::nullopt;
    EntryPtr entry = found->second;
    deps_.table.entries.erase(found);
    return entry;
}

void PublisherRunner::stop_entry(const EntryPtr& entry) {
    std::lock_guard lock(entry->mutex);
    (void)entry->child->terminate();
    (void)entry->child->wait();
}

std::set<int> PublisherRunner::live_pids() {
    std::set<int> pids;
    std::lock_guard lock(deps_.table.mutex);
    for (auto& [id, entry] : deps_.table.entries) pids.insert(entry->child->pid());
    return pids;
}

void PublisherRunner::emit_status(const std::string& id, const std::string& level,
                                  const std::string& message) {
    deps_.windows.send_event(
        "native-whip-publisher-status",
        {{"publisherId", id}, {"level", level}, {"message", message}, {"at", deps_.clock.now_ms()}});
}

void PublisherRunner::read_errors(const std::string& id, EntryPtr entry) {
    std::vector<char> buffer(kStderrChunk);
    while (true) {
        auto read = entry->child->read_stderr(buffer);
        if (!read) {
            emit_status(id, "warn", "stderr read failed: " + read.error().message);
            return;
        }
        if (*read == 0) return;
        const std::string chunk = utf8_lossy(std::string_view(buffer.data(), *read));
        const bool debug = whip_debug_enabled(deps_.environment.get("WRENHOLD_NATIVE_WHIP_DEBUG"));
        if (auto level = chunk_level(chunk, debug)) emit_status(id, *level, chunk);
    }
}

void PublisherRunner::wait_for_end(const std::string& id, EntryPtr entry) {
    while (true) {
        std::optional<platform::ExitStatus> status;
        {
            std::lock_guard lock(entry->mutex);
            status = entry->child->try_wait();
        }
        if (!status) {
            std::this_thread::sleep_for(kWaitPoll);
            continue;
        }
        {
            std::lock_guard lock(deps_.table.mutex);
            auto found = deps_.table.entries.find(id);
            if (found != deps_.table.entries.end() && found->second == entry)
                deps_.table.entries.erase(found);
        }
        deps_.windows.send_event("native-whip-publisher-stopped", stopped_payload(id, *status));
        return;
    }
}

Json PublisherRunner::stopped_payload(const std::string& id, const platform::ExitStatus& status) const {
    // A launcher ended by a signal (our own SIGKILL included) has no exit code.
    return {{"publisherId", id},
            {"code", status.code ? Json(*status.code) : Json(nullptr)},
            {"signal", status.signal ? Json(*status.signal) : Json(nullptr)},
            {"at", deps_.clock.now_ms()}};
}

void PublisherRunner::launch_worker(std::function<void()> body) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([body = std::move(body), done] {
        body();
        done->store(true);
    });
    std::lock_guard lock(workers_mutex_);
    workers_.push_back({std::move(thread), done});
}

void PublisherRunner::join_finished_workers(bool all) {
    std::vector<Worker> finished;
    {
        std::lock_guard lock(workers_mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (all || it->done->load()) {
                finished.push_back(std::move(*it));
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& worker : finished) worker.thread.join();
}

}  // namespace wrenhold::screenshare
