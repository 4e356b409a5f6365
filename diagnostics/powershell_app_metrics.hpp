#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "wrenhold/platform/process.hpp"
#include "wrenhold/platform/system.hpp"

namespace wrenhold::diagnostics {

// The snapshot the Windows memory script printed, as it is; the empty
// snapshot when the script failed or printed something that is not UTF-8 JSON.
nlohmann::ordered_json parse_app_metrics(const Result<platform::CompletedProcess>& done, std::int64_t now_ms);

// Runs the Windows memory script and reads its snapshot.
nlohmann::ordered_json powershell_app_metrics(platform::ProcessLauncher& launcher,
                                              const platform::Clock& clock, std::uint32_t root_pid);

}  // namespace wrenhold::diagnostics
