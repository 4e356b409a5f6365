#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace wrenhold::appaudio {

// Cuts a byte stream into chunks of whole frames, so a page can view each
// chunk directly as samples. Bytes of an unfinished frame wait for the next
// read.
class FrameChunker {
public:
    explicit FrameChunker(std::size_t frame_bytes) : frame_bytes_(frame_bytes) {}

    // The whole frames now available (possibly none); the rest is kept.
    std::string take(std::span<const char> read);

    std::size_t kept() const { return pending_.size(); }

private:
    std::size_t frame_bytes_;
    std::string pending_;
};

}  // namespace wrenhold::appaudio
