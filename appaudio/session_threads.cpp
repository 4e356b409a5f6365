/*
 * Holds the loops that serve one capture session: one for each output pipe and one that polls for
 * the helper's exit. They share the session, the outlet and the session table through the link. A
 * reader ends on a closed pipe, a read error or a closed outlet; the waiter ends after reporting
 * the exit or once the outlet is closed. The outlet is checked between reads, so a blocked read
 * has to return before its loop can notice the closing.
 */
#include "appaudio/session_threads.hpp"

#include <thread>
#include <vector>

#include "appaudio/base64.hpp"
#include "appaudio/frame_chunker.hpp"
#include "appaudio/helper_command_line.hpp"
#include "appaudio/utf8_text.hpp"

namespace wrenhold::appaudio {

using Json = nlohmann::ordered_json;

namespace {

void send_status(const SessionLink& link, const std::string& message) {
    link.outlet->send("app-audio-capture-status", Json{{"captureId", link.capture_id}, {"message", message}});
}

Json stopped_payload(const std::string& capture_id, const platform::ExitStatus& status) {
    Json payload{{"captureId", capture_id}, {"code", nullptr}, {"signal", nullptr}};
    if (status.code) {
        payload["code"] = *status.code;
    }
    if (status.signal) {
        payload["signal"] = *status.signal;
    }
    return payload;
}

}  // namespace

void read_helper_output(const SessionLink& link) {
    std::vector<char> buffer(kStdoutReadBytes);
    FrameChunker chunker(kFrameBytes);
    while (link.outlet->is_open()) {
        auto read = link.session->child->read_stdout(buffer);
        if (!read) {
            send_status(link, "error: stdout read failed: " + read.error().message);
            return;
        }
        if (read.value() == 0) {
            return;  // the helper closed its output; a partial frame is dropped
        }
        // Only the first read.value() bytes are new; the rest of the buffer may hold data from an
        // earlier read.
        auto frames = chunker.take(std::span<const char>(buffer.data(), read.value()));
        if (frames.empty()) {
            continue;
        }
        link.outlet->send("app-audio-capture-data",
                          Json{{"captureId", link.capture_id}, {"chunkBase64", base64_encode(frames)}});
    }
}

void read_helper_errors(const SessionLink& link) {
    std::vector<char> buffer(kStderrReadBytes);
    while (link.outlet->is_open()) {
        auto read = link.session->child->read_stderr(buffer);
        if (!read) {
            send_status(link, "error: stderr read failed: " + read.error().message);
            return;
        }
        if (read.value() == 0) {
            return;
        }
        // Each read is converted by itself and sent as one message, so a message need not match a
        // line of the helper's output.
        send_status(link, utf8_lossy(std::span<const char>(buffer.data(), read.value())));
    }
}

void wait_for_helper(const SessionLink& link) {
    // If the outlet closes before the exit is seen, the loop ends without a stopped event.
    while (link.outlet->is_open()) {
        std::optional<platform::ExitStatus> status;
        {
            // The lock is released before the sleep, so a termination waits for one exit query at
            // most and not for a whole poll interval.
            std::lock_guard lock(link.session->mutex);
            status = link.session->child->try_wait();
        }
        if (!status) {
            std::this_thread::sleep_for(link.exit_poll_interval);
            continue;
        }
        // The table is a plain pointer that is valid only inside the outlet, so both the removal
        // and the event happen in this call.
        link.outlet->run([&](platform::WindowShell& windows) {
            {
                // This scope ends before the event is sent, so the table lock is not held while
                // the window code runs.
                std::lock_guard lock(link.table->mutex);
                auto entry = link.table->entries.find(link.capture_id);
                // The entry may already be gone, or belong to another session; comparing the
                // pointers makes sure the waiter removes only its own.
                if (entry != link.table->entries.end() && entry->second == link.session) {
                    link.table->entries.erase(entry);
                }
            }
            windows.send_event("app-audio-capture-stopped", stopped_payload(link.capture_id, *status));
        });
        return;
    }
}

}  // namespace wrenhold::appaudio
