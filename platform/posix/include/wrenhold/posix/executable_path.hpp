#pragma once

#include <filesystem>

#include "wrenhold/core/result.hpp"

namespace wrenhold::posix {

// The absolute path of the running program (from /proc/self/exe), for
// entries that must start it again.
Result<std::filesystem::path> current_executable_path();

}  // namespace wrenhold::posix
