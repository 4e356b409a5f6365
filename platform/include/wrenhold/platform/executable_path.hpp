#pragma once

#include <filesystem>

#include "wrenhold/core/result.hpp"

namespace wrenhold::platform {

// The absolute path of the running program, for entries that must start it
// again and for files installed beside it. The operating-system backend the
// build picked answers it.
Result<std::filesystem::path> current_executable_path();

}  // namespace wrenhold::platform
