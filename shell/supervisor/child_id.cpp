/*
 * Makes a child id from the clock's milliseconds, with negative readings raised to 0, and the
 * counter's next number.
 */
#include "shell/supervisor/child_id.hpp"

#include <algorithm>

namespace wrenhold::shell {

std::string next_child_id(const platform::Clock& clock, IdCounter& counter) {
    const std::uint64_t number = counter.next();
    const std::int64_t now = std::max<std::int64_t>(clock.now_ms(), 0);
    return std::to_string(now) + "-" + std::to_string(number);
}

}  // namespace wrenhold::shell
