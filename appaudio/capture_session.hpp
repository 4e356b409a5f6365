#pragma once

#include <memory>
#include <mutex>

#include "wrenhold/platform/process.hpp"

namespace wrenhold::shell {

// One running helper. The session table and the session's waiter share it;
// the lock covers only the exit query and the termination, never a blocking
// read (the readers use the child's pipes, which are safe to read
// concurrently with both).
struct CaptureSession {
    explicit CaptureSession(std::unique_ptr<platform::ChildProcess> helper) : child(std::move(helper)) {}

    std::mutex mutex;
    const std::unique_ptr<platform::ChildProcess> child;
};

}  // namespace wrenhold::shell
