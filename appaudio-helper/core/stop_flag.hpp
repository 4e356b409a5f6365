#pragma once

#include <atomic>

namespace wrenhold::appaudio_helper {

// Set from a signal or console control handler, polled by the capture loop.
// Lock-free, so setting it is safe inside a handler.
std::atomic<bool>& stop_flag();

}  // namespace wrenhold::appaudio_helper
