/*
 * Reads the wall clock as whole milliseconds since the epoch; a clock set before 1970 gives 0.
 */
#include "wrenhold/posix/system_clock.hpp"

#include <algorithm>
#include <chrono>

namespace wrenhold::posix {

std::int64_t SystemClock::now_ms() const {
    using namespace std::chrono;
    auto since_epoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return std::max<std::int64_t>(since_epoch, 0);
}

}  // namespace wrenhold::posix
