/*
 * Supplies the calling process's Windows id as the platform layer's fixed-width integer.
 */
#include <windows.h>

#include "wrenhold/platform/process_memory.hpp"

namespace wrenhold::platform {

std::uint32_t current_process_id() { return static_cast<std::uint32_t>(::GetCurrentProcessId()); }

}  // namespace wrenhold::platform
