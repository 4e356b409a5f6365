/*
 * Starts, reports on and stops app audio capture helpers, answering each request as JSON. A start
 * finds the helper, reads the target, draws an id, spawns the program and hands the child to the
 * supervisor with listeners for its two output pipes; audio, status and the end of the session
 * travel as events rather than in the reply. A refused start is an ordinary reply with ok false, a
 * reason word and a message. Sessions have to be detached while the shell's objects still exist.
 */
#include "appaudio/capture_service.hpp"

#include <iostream>
#include <system_error>

#include "appaudio/capture_target.hpp"
#include "appaudio/helper_command_line.hpp"
#include "appaudio/session_listeners.hpp"

namespace wrenhold::appaudio {

using shell::Json;

namespace {

Json refusal(const char* reason, const std::string& message) {
    return Json{{"ok", false}, {"reason", reason}, {"message", message}};
}

const char kSpawnFailed[] = "Failed to start Windows app audio capture helper: ";

shell::ChildKind session_kind(std::chrono::milliseconds exit_poll) {
    return {.thread_prefix = "audio",
            .ids = capture_ids(),
            .stopped_event = "app-audio-capture-stopped",
            .stopped_payload =
                [](const std::string& capture_id, const shell::ChildEnd& end) {
                    // Without an exit status there is no code or signal to report, so the payload
                    // carries the error text instead of those two keys.
                    if (!end.status) {
                        return Json{{"captureId", capture_id}, {"error", end.error}};
                    }
                    // Both keys start as null so a page finds them whichever one applies: an exit
                    // with code 3 gives code 3 and signal null.
                    Json payload{{"captureId", capture_id}, {"code", nullptr}, {"signal", nullptr}};
                    if (end.status->code) {
                        payload["code"] = *end.status->code;
                    }
                    if (end.status->signal) {
                        payload["signal"] = *end.status->signal;
                    }
                    return payload;
                },
            .exit_poll = exit_poll,
            .stop_waits_for_end = false};
}

}  // namespace

shell::IdCounter& capture_ids() {
    // One counter serves every service in the process, so a second service does not start counting
    // again.
    static shell::IdCounter ids;
    return ids;
}

// options_ is declared before sessions_ and so is initialized first; sessions_ reads the poll
// interval from the member because the parameter has been moved from by then.
CaptureService::CaptureService(shell::ShellContext& context, AppAudioOptions options)
    : context_(context),
      options_(std::move(options)),
      sessions_(session_kind(options_.exit_poll_interval), context.state.capture_sessions, context.windows,
                context.platform.clock) {}

CaptureService::~CaptureService() { detach_sessions(); }

// Sessions are not stopped at exit: a helper ends by itself once nobody
// reads its output.
void CaptureService::detach_sessions() { sessions_.shut_down(); }

Json CaptureService::support() const {
    Json app_audio;
    // The search runs on each call, here and again in start, so a helper removed after this report
    // is refused there as unavailable.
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
    // The id is drawn after the helper and the target have passed, so those two refusals use none
    // up, while a failed spawn does.
    auto capture_id = sessions_.next_id();

    platform::ProcessSpec spec;
    spec.program = helper->string();
    spec.args = helper_arguments(target);
    // The helper gets no input; both output pipes are needed because the listeners below read
    // them.
    spec.stdin_mode = platform::StreamMode::Null;
    spec.stdout_mode = platform::StreamMode::Pipe;
    spec.stderr_mode = platform::StreamMode::Pipe;
    auto child = context_.platform.processes.spawn(spec);
    if (!child) {
        std::cerr << "[app-audio] cannot start " << spec.program << ": " << child.error().message << '\n';
        return refusal("spawn-failed", kSpawnFailed + child.error().message);
    }
    auto supervised = sessions_.supervise(
        capture_id, std::move(child.value()),
        {.stdout_pipe = helper_output_listener(capture_id), .stderr_pipe = helper_error_listener(capture_id)},
        {"app-audio-capture-status",
         Json{{"captureId", capture_id}, {"message", start_line(spec.program, target, spec.args)}}});
    if (!supervised) {
        return refusal("spawn-failed", kSpawnFailed + std::string("cannot start a session thread: ") +
                                           supervised.error().message);
    }
    return Json{
        {"ok", true}, {"captureId", capture_id}, {"sampleRate", kSampleRate}, {"channels", kChannels}};
}

Json CaptureService::stop(const Json& capture_id) {
    // The waiter reports the end; a failure to end it changes nothing for the page.
    sessions_.stop(capture_id.is_string() ? capture_id.get<std::string>() : std::string());
    return Json{{"ok", true}};
}

}  // namespace wrenhold::appaudio
