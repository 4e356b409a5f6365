/*
 * Builds the JSON memory snapshot from a process list and a time that the caller supplies. Each
 * process's bytes are first rounded to one decimal of a mebibyte, and both the sort order and the
 * total rest on those rounded figures. An empty form with the same top-level keys serves callers
 * that have no list.
 */
#include "diagnostics/app_metrics.hpp"

#include <algorithm>
#include <cmath>

namespace wrenhold::diagnostics {

namespace {

using Json = nlohmann::ordered_json;

constexpr double kMebibyte = 1048576.0;

// std::round takes halves away from zero: 100.25 becomes 1002.5, then 1003, then 100.3.
double one_decimal(double value) { return std::round(value * 10.0) / 10.0; }

}  // namespace

Json app_metrics_snapshot(const std::vector<platform::ProcessMemory>& processes, std::int64_t now_ms) {
    struct Row {
        const platform::ProcessMemory* process;
        double mem_mb;
    };
    std::vector<Row> rows;
    rows.reserve(processes.size());
    for (const auto& process : processes) {
        rows.push_back({&process, one_decimal(static_cast<double>(process.resident_bytes) / kMebibyte)});
    }
    // Stable, so equal rows keep the tree's order: the root before its helpers.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.mem_mb > b.mem_mb; });

    Json listed = Json::array();
    double total = 0;
    for (const auto& row : rows) {
        // Adds the rounded figures, so the total agrees with the rows shown; rounding it again
        // below drops floating-point residue.
        total += row.mem_mb;
        listed.push_back({{"pid", row.process->pid},
                          {"type", row.process->name},
                          {"name", row.process->name},
                          {"memMB", row.mem_mb},
                          {"cpu", 0}});
    }
    return {
        {"at", now_ms}, {"count", rows.size()}, {"totalMB", one_decimal(total)}, {"rows", std::move(listed)}};
}

Json empty_app_metrics(std::int64_t now_ms) {
    return {{"at", now_ms}, {"count", 0}, {"totalMB", 0}, {"rows", Json::array()}};
}

}  // namespace wrenhold::diagnostics
