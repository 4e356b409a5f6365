#pragma once

#include <cstddef>
#include <functional>

namespace wrenhold::posix {

// Runs fn on a new thread with the given stack size and joins it.
// False when the thread cannot be created.
bool run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& fn);

}  // namespace wrenhold::posix
