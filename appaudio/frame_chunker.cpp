/*
 * Joins each read to the bytes left over before it, so frames split between reads come out whole
 * and in order.
 */
#include "appaudio/frame_chunker.hpp"

namespace wrenhold::appaudio {

std::string FrameChunker::take(std::span<const char> read) {
    pending_.append(read.data(), read.size());
    // With 8-byte frames, 3 kept bytes plus 14 read make 17: 16 go out and 1 stays.
    const std::size_t whole = pending_.size() - pending_.size() % frame_bytes_;
    std::string chunk = pending_.substr(0, whole);
    pending_.erase(0, whole);
    return chunk;
}

}  // namespace wrenhold::appaudio
