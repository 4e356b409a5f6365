#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "wrenhold/platform/system.hpp"

namespace wrenhold::shell {

// Hands out 1, 2, 3... from any thread. Each kind of child keeps one for
// the whole process, so that two starts in the same millisecond still
// get different ids.
class IdCounter {
public:
    std::uint64_t next() { return last_.fetch_add(1) + 1; }

private:
    std::atomic<std::uint64_t> last_{0};
};

// "<wall-clock ms>-<next count>", e.g. "1767225600000-1"; a clock that reads
// before 1970 counts as 0.
std::string next_child_id(const platform::Clock& clock, IdCounter& counter);

}  // namespace wrenhold::shell
