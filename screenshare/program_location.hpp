#pragma once

#include <filesystem>
#include <optional>

namespace wrenhold::screenshare {

// The folder of the running program, when the system can tell.
std::optional<std::filesystem::path> program_directory();

}  // namespace wrenhold::screenshare
