#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "wrenhold/platform/process.hpp"
#include "wrenhold/platform/process_memory.hpp"

namespace wrenhold::win32 {

// The memory script of the Windows backend for the tree under root_pid.
std::string app_metrics_script(std::uint32_t root_pid);

// The script as the script runner starts it.
platform::ProcessSpec app_metrics_spec(std::uint32_t root_pid);

// The rows of a snapshot the script printed, as the tree's processes: its
// mebibytes back in bytes (one decimal survives the way back unchanged). A
// snapshot with no rows is an error: the root itself was not read.
Result<std::vector<platform::ProcessMemory>> app_metrics_rows(const nlohmann::ordered_json& snapshot);

// The memory of a process tree on Windows: the script through PowerShell.
class PowerShellProcessTreeMemory final : public platform::ProcessTreeMemory {
public:
    explicit PowerShellProcessTreeMemory(platform::ProcessLauncher& launcher) : launcher_(launcher) {}
    Result<std::vector<platform::ProcessMemory>> tree(std::uint32_t root_pid) override;

private:
    platform::ProcessLauncher& launcher_;
};

}  // namespace wrenhold::win32
