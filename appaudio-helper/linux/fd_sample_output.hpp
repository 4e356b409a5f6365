#pragma once

#include <atomic>

#include "core/capture_loop.hpp"

namespace wrenhold::appaudio_helper {

// Writes to a file descriptor until every byte is out or the reader is gone.
// A reader that stops reading without closing must not hold the helper past
// a stop request: a blocking write could sleep forever (a signal that lands
// just before it, or one that only shortens it, would go unnoticed), so the
// writer waits for room with a bounded poll and writes at most PIPE_BUF bytes,
// which a pipe with room takes without blocking.
class FdSampleOutput final : public SampleOutput {
public:
    FdSampleOutput(int fd, const std::atomic<bool>& stop) : fd_(fd), stop_(stop) {}
    bool write_all(std::span<const std::byte> bytes) override;

private:
    int fd_;
    const std::atomic<bool>& stop_;
};

}  // namespace wrenhold::appaudio_helper
