/*
 * Keeps one flag for the whole process, false until something sets it.
 */
#include "core/stop_flag.hpp"

namespace wrenhold::appaudio_helper {

static_assert(std::atomic<bool>::is_always_lock_free);

std::atomic<bool>& stop_flag() {
    static std::atomic<bool> flag{false};
    return flag;
}

}  // namespace wrenhold::appaudio_helper
