#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "appaudio/capture_session.hpp"
#include "appaudio/event_outlet.hpp"
#include "shell/state/app_state.hpp"

namespace wrenhold::appaudio {

inline constexpr std::size_t kStdoutReadBytes = 32768;
inline constexpr std::size_t kStderrReadBytes = 4096;

// Everything a session's threads need. Held by shared pointer so a thread
// that outlives its starter still owns what it touches.
struct SessionLink {
    std::string capture_id;
    std::shared_ptr<shell::CaptureSession> session;
    std::shared_ptr<EventOutlet> outlet;
    // Reached only inside the outlet, which is closed before the state goes.
    shell::ProcessTable<std::shared_ptr<shell::CaptureSession>>* table;
    std::chrono::milliseconds exit_poll_interval;
};

// Turns the helper's standard output into data events of whole frames.
void read_helper_output(const SessionLink& link);

// Turns each read of the helper's standard error into one status event.
void read_helper_errors(const SessionLink& link);

// Polls the helper's exit and reports it once as the stopped event.
void wait_for_helper(const SessionLink& link);

}  // namespace wrenhold::appaudio
