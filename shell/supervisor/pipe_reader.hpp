#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "shell/supervisor/event_outlet.hpp"
#include "wrenhold/platform/process.hpp"

namespace wrenhold::shell {

enum class ChildPipe { Stdout, Stderr };

// What one pipe of one child turns into. Both callbacks run on that pipe's
// reader thread only, and only while the outlet is open, so they may keep
// state of their own and use the shell's services.
struct PipeListener {
    std::size_t read_bytes = 4096;
    // One read of n > 0 bytes: never split, never joined with the next.
    std::function<void(std::span<const char> bytes, platform::WindowShell& windows)> on_read;
    // A failed read; the reader ends after it.
    std::function<void(const std::string& error, platform::WindowShell& windows)> on_error;
};

// Reads the pipe until it closes (quietly), a read fails (reported once) or
// the outlet closes. The child must stay alive meanwhile.
void drain_pipe(platform::ChildProcess& child, ChildPipe pipe, PipeListener& listener, EventOutlet& outlet);

}  // namespace wrenhold::shell
