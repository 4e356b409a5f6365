/*
 * Builds capture ids from a clock reading, floored at 0, and an atomic counter, so concurrent
 * callers get different numbers.
 */
#include "appaudio/capture_id.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace wrenhold::appaudio {

std::string next_capture_id(const platform::Clock& clock) {
    static std::atomic<std::uint64_t> counter{0};
    const auto number = counter.fetch_add(1) + 1;
    const auto now = std::max<std::int64_t>(clock.now_ms(), 0);
    return std::to_string(now) + "-" + std::to_string(number);
}

}  // namespace wrenhold::appaudio
