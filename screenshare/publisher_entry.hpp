#pragma once

#include <memory>
#include <mutex>

#include "wrenhold/platform/process.hpp"

namespace wrenhold::shell {

// One running launcher. Its own lock covers the process handle: the waiter
// holds it for one non-blocking exit query, a stop for termination and wait.
struct PublisherEntry {
    explicit PublisherEntry(std::unique_ptr<platform::ChildProcess> process) : child(std::move(process)) {}
    std::mutex mutex;
    std::unique_ptr<platform::ChildProcess> child;
};

}  // namespace wrenhold::shell
