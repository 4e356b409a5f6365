#pragma once

#include <chrono>
#include <memory>

namespace wrenhold::screenshare {

// A way to ask a started launcher to end by itself before it is killed: it
// then tears its pipeline down and deletes its WHIP resource, which a kill
// would leave behind on the media server.
class GracefulEnd {
public:
    virtual ~GracefulEnd() = default;
    // Asks the process to end; safe to call more than once.
    virtual void request() = 0;
    // Waits up to `bound` for the process to end; true once it has.
    virtual bool wait(std::chrono::milliseconds bound) = 0;
};

// A handle on process `pid`, taken right after the start; null where the
// platform has no safe way to signal it (it is then killed as before).
std::unique_ptr<GracefulEnd> watch_for_graceful_end(int pid);

}  // namespace wrenhold::screenshare
