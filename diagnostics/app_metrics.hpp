#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "wrenhold/platform/process_memory.hpp"

namespace wrenhold::diagnostics {

// The snapshot of a process tree's memory the pages read: one row per process,
// largest first, in mebibytes rounded to one decimal, and their total.
nlohmann::ordered_json app_metrics_snapshot(const std::vector<platform::ProcessMemory>& processes,
                                            std::int64_t now_ms);

// What the pages get when the tree cannot be read: no rows.
nlohmann::ordered_json empty_app_metrics(std::int64_t now_ms);

}  // namespace wrenhold::diagnostics
