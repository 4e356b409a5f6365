/*
 * Pushes a block of samples to standard output, going on after partial writes until the block is
 * empty or a write fails.
 */
#include "windows/handle_sample_output.hpp"

#include <io.h>

#include <algorithm>
#include <climits>

namespace wrenhold::appaudio_helper {

bool StandardOutputSamples::write_all(std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        // _write reports its count as an int, so no request may exceed INT_MAX.
        const auto chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX));
        const int written = _write(1, bytes.data(), chunk);
        if (written <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace wrenhold::appaudio_helper
