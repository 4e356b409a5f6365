#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "wrenhold/platform/process.hpp"
#include "wrenhold/platform/system.hpp"

namespace wrenhold::diagnostics {

// The memory script of the Windows backend for the tree under root_pid.
std::string app_metrics_script(std::uint32_t root_pid);

// The script as the script runner starts it.
platform::ProcessSpec app_metrics_spec(std::uint32_t root_pid);

// The snapshot the script printed, as it is; the empty snapshot when the
// script failed or printed something that is not UTF-8 JSON.
nlohmann::ordered_json parse_app_metrics(const Result<platform::CompletedProcess>& done, std::int64_t now_ms);

// Runs the script and reads its snapshot.
nlohmann::ordered_json powershell_app_metrics(platform::ProcessLauncher& launcher,
                                              const platform::Clock& clock, std::uint32_t root_pid);

}  // namespace wrenhold::diagnostics
