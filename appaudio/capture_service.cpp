#include "appaudio/capture_service.hpp"

#include <iostream>
#include <system_error>

#include "appaudio/capture_id.hpp"
#include "appaudio/capture_session.hpp"
#include "appaudio/capture_target.hpp"
#include "appaudio/helper_command_line.hpp"
#include "appaudio/named_thread.hpp"
#include "appaudio/session_threads.hpp"

namespace wrenhold::appaudio {

using shell::Json;

namespace {

Json refusal(const char* reason, const std::string& message) {
    return Json{{"ok", false}, {"reason", reason}, {"message", message}};
}

const char kSpawnFailed[] = "Failed to start Windows app audio capture helper: ";

}  // namespace

CaptureService::CaptureService(shell::ShellContext& context, AppAudioOptions options)
    : context_(context),
      options_(std::move(options)),
      outlet_(std::make_shared<EventOutlet>(context.windows)) {}

CaptureService::~CaptureService() { detach_sessions(); }

void CaptureService::detach_sessions() { outlet_->close(); }

Json CaptureService::support() const {
    Json app_audio;
    if (auto helper = find_helper(options_.profile, options_.search_folders())) {
        app_audio = Json{{"available", true}, {"helperPath", helper->string()}};
    } else {
        app_audio = Json{
            {"available", false},
            {"reason", "The Windows native application audio capture module is not bundled in this build."}};
    }
    return Json{{"platform", options_.profile.platform},
                {"appAudio", std::move(app_audio)},
                {"systemAudio", Json{{"available", true}, {"reason", nullptr}}}};
}

Json CaptureService::start(const Json& opts) {
    auto helper = find_helper(options_.profile, options_.search_folders());
    if (!helper) {
        return refusal("unavailable", "Windows app audio capture helper is not available.");
    }
    auto target = read_capture_target(opts);
    if (!target.capturable()) {
        return refusal("bad-source", "Selected app source did not include a capturable window id.");
    }
    auto capture_id = next_capture_id(context_.platform.clock);

    platform::ProcessSpec spec;
    spec.program = helper->string();
    spec.args = helper_arguments(target);
    spec.stdin_mode = platform::StreamMode::Null;
    spec.stdout_mode = platform::StreamMode::Pipe;
    spec.stderr_mode = platform::StreamMode::Pipe;
    auto child = context_.platform.processes.spawn(spec);
    if (!child) {
        std::cerr << "[app-audio] cannot start " << spec.program << ": " << child.error().message << '\n';
        return refusal("spawn-failed", kSpawnFailed + child.error().message);
    }
    auto session = std::make_shared<shell::CaptureSession>(std::move(child.value()));
    auto& table = context_.state.capture_sessions;
    {
        std::lock_guard lock(table.mutex);
        table.entries[capture_id] = session;
    }
    outlet_->send("app-audio-capture-status",
                  Json{{"captureId", capture_id}, {"message", start_line(spec.program, target, spec.args)}});

    SessionLink link{capture_id, session, outlet_, &table, options_.exit_poll_interval};
    bool waiter_started = false;
    try {
        start_detached_thread("audio-waiter", [link] { wait_for_helper(link); });
        waiter_started = true;
        start_detached_thread("audio-stdout", [link] { read_helper_output(link); });
        start_detached_thread("audio-stderr", [link] { read_helper_errors(link); });
    } catch (const std::system_error& error) {
        // A session nobody reads or watches would capture unseen: end it.
        {
            std::lock_guard lock(session->mutex);
            (void)session->child->terminate();
        }
        if (!waiter_started) {
            {
                std::lock_guard lock(table.mutex);
                table.entries.erase(capture_id);
            }
            outlet_->send("app-audio-capture-stopped",
                          Json{{"captureId", capture_id}, {"error", error.what()}});
        }
        return refusal("spawn-failed",
                       kSpawnFailed + std::string("cannot start a session thread: ") + error.what());
    }
    return Json{
        {"ok", true}, {"captureId", capture_id}, {"sampleRate", kSampleRate}, {"channels", kChannels}};
}

Json CaptureService::stop(const Json& capture_id) {
    const std::string id = capture_id.is_string() ? capture_id.get<std::string>() : std::string();
    std::shared_ptr<shell::CaptureSession> session;
    {
        auto& table = context_.state.capture_sessions;
        std::lock_guard lock(table.mutex);
        if (auto entry = table.entries.find(id); entry != table.entries.end()) {
            session = std::move(entry->second);
            table.entries.erase(entry);
        }
    }
    if (session) {
        // The waiter reports the end; a failure to end it changes nothing for the page.
        std::lock_guard lock(session->mutex);
        (void)session->child->terminate();
    }
    return Json{{"ok", true}};
}

}  // namespace wrenhold::appaudio
