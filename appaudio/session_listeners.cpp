/*
 * Supplies the callbacks that turn a helper's pipe reads into page events. Standard output passes
 * through a frame chunker and leaves as base64 data events, while standard error becomes status
 * text; a failed read on either pipe is reported as a status message too. Each callback holds its
 * own copy of the capture id, because it runs after the function that made it has returned.
 */
#include "appaudio/session_listeners.hpp"

#include <nlohmann/json.hpp>

#include "appaudio/base64.hpp"
#include "appaudio/frame_chunker.hpp"
#include "appaudio/helper_command_line.hpp"
#include "shell/text/utf8_lossy.hpp"

namespace wrenhold::appaudio {

using Json = nlohmann::ordered_json;

namespace {

void send_status(platform::WindowShell& windows, const std::string& capture_id, const std::string& message) {
    windows.send_event("app-audio-capture-status", Json{{"captureId", capture_id}, {"message", message}});
}

}  // namespace

shell::PipeListener helper_output_listener(const std::string& capture_id) {
    // A full read of 32768 bytes holds 4096 frames of 8 bytes.
    return {.read_bytes = kStdoutReadBytes,
            .on_read =
                [capture_id, chunker = FrameChunker(kFrameBytes)](std::span<const char> bytes,
                                                                  platform::WindowShell& windows) mutable {
                    // The chunker lives inside the callback and keeps bytes between calls, hence
                    // the mutable lambda; a session needs its own listener or streams would mix.
                    auto frames = chunker.take(bytes);
                    // A read that completes no frame sends nothing, so pages do not get empty
                    // chunks.
                    if (frames.empty()) {
                        return;
                    }
                    windows.send_event(
                        "app-audio-capture-data",
                        Json{{"captureId", capture_id}, {"chunkBase64", base64_encode(frames)}});
                },
            .on_error =
                [capture_id](const std::string& error, platform::WindowShell& windows) {
                    send_status(windows, capture_id, "error: stdout read failed: " + error);
                }};
}

shell::PipeListener helper_error_listener(const std::string& capture_id) {
    return {.read_bytes = kStderrReadBytes,
            .on_read =
                [capture_id](std::span<const char> bytes, platform::WindowShell& windows) {
                    // The view carries its length because the bytes read have no terminating null.
                    send_status(windows, capture_id,
                                shell::utf8_lossy(std::string_view(bytes.data(), bytes.size())));
                },
            .on_error =
                [capture_id](const std::string& error, platform::WindowShell& windows) {
                    send_status(windows, capture_id, "error: stderr read failed: " + error);
                }};
}

}  // namespace wrenhold::appaudio
