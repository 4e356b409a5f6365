/*
 * Measures a process tree by running a PowerShell script with the root's id written into it and
 * reading back the rows it prints. tree() turns a failed exit, bad UTF-8 and bad JSON into errors,
 * in this order, and leaves the parsed snapshot to app_metrics_rows(). A row that can't be used is
 * skipped there.
 */
#include "wrenhold/win32/powershell_process_tree_memory.hpp"

#include <cmath>

#include "shell/text/utf8_lossy.hpp"

namespace wrenhold::shell {
std::string_view app_metrics_script_text();
}

namespace wrenhold::win32 {

namespace {

constexpr std::string_view kRootPlaceholder = "__ROOT_PID__";
constexpr double kMebibyte = 1048576.0;

}  // namespace

std::string app_metrics_script(std::uint32_t root_pid) {
    std::string script(shell::app_metrics_script_text());
    // Only the first occurrence is filled in; a second one would reach PowerShell as it stands.
    if (auto at = script.find(kRootPlaceholder); at != std::string::npos) {
        script.replace(at, kRootPlaceholder.size(), std::to_string(root_pid));
    }
    return script;
}

platform::ProcessSpec app_metrics_spec(std::uint32_t root_pid) {
    platform::ProcessSpec spec;
    spec.program = "powershell";
    spec.args = {"-NoProfile", "-NonInteractive", "-Command", app_metrics_script(root_pid)};
    spec.stdin_mode = platform::StreamMode::Null;
    return spec;
}

Result<std::vector<platform::ProcessMemory>> app_metrics_rows(const nlohmann::ordered_json& snapshot) {
    const auto rows = snapshot.is_object() ? snapshot.find("rows") : snapshot.end();
    if (rows == snapshot.end() || !rows->is_array()) {
        return fail("the memory script printed no rows");
    }
    std::vector<platform::ProcessMemory> processes;
    for (const auto& row : *rows) {
        if (!row.is_object()) continue;
        // A missing field becomes null through the default and fails the type checks below, where
        // at() would throw.
        const auto pid = row.value("pid", nlohmann::ordered_json());
        const auto mem = row.value("memMB", nlohmann::ordered_json());
        const auto name = row.value("name", nlohmann::ordered_json());
        if (!pid.is_number_unsigned() || !mem.is_number() || mem.get<double>() < 0) continue;
        platform::ProcessMemory process;
        process.pid = pid.get<std::uint32_t>();
        // A row without a readable name still counts, under an empty one, so its memory is not
        // lost.
        process.name = name.is_string() ? name.get<std::string>() : std::string();
        // Rounded to the nearest byte: 1.5 gives 1572864, and 0.1 gives 104858 from 104857.6.
        process.resident_bytes = static_cast<std::uint64_t>(std::llround(mem.get<double>() * kMebibyte));
        processes.push_back(std::move(process));
    }
    // Rows that were all skipped end here too, not just an empty array.
    if (processes.empty()) {
        return fail("the memory script found no process of the tree");
    }
    return processes;
}

Result<std::vector<platform::ProcessMemory>> PowerShellProcessTreeMemory::tree(std::uint32_t root_pid) {
    auto done = platform::run_to_completion(launcher_, app_metrics_spec(root_pid));
    if (!done) return done.error();
    if (done->status.code != 0) {
        return fail(done->status.code
                        ? "the memory script ended with status " + std::to_string(*done->status.code)
                        : std::string("the memory script was ended by a signal"));
    }
    // Checked before parsing so that bad bytes get a message of their own; the parser would only
    // call them not JSON.
    if (shell::utf8_problem(done->stdout_text)) {
        return fail("the memory script printed text that is not UTF-8");
    }
    auto parsed = nlohmann::ordered_json::parse(done->stdout_text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        return fail("the memory script printed something that is not JSON");
    }
    return app_metrics_rows(parsed);
}

}  // namespace wrenhold::win32
