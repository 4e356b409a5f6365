/*
 * Obtains the memory snapshot by running a script to completion and parsing what it printed. A
 * failed run, a non-zero exit code, bad UTF-8 or bad JSON all end in the empty snapshot, so
 * callers get a JSON value without handling an error.
 */
#include "diagnostics/powershell_app_metrics.hpp"

#include "diagnostics/app_metrics.hpp"
#include "shell/text/utf8_lossy.hpp"
#include "wrenhold/win32/powershell_process_tree_memory.hpp"

namespace wrenhold::diagnostics {

nlohmann::ordered_json parse_app_metrics(const Result<platform::CompletedProcess>& done,
                                         std::int64_t now_ms) {
    if (!done || done->status.code != 0 || shell::utf8_problem(done->stdout_text)) {
        return empty_app_metrics(now_ms);
    }
    // JSON allows white space around the value, so the parser trims it.
    auto parsed = nlohmann::ordered_json::parse(done->stdout_text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        return empty_app_metrics(now_ms);
    }
    return parsed;
}

nlohmann::ordered_json powershell_app_metrics(platform::ProcessLauncher& launcher,
                                              const platform::Clock& clock, std::uint32_t root_pid) {
    auto done = platform::run_to_completion(launcher, win32::app_metrics_spec(root_pid));
    // The clock is read after the script has ended; this time goes into the empty snapshot only,
    // as a parsed one is returned unchanged.
    return parse_app_metrics(done, clock.now_ms());
}

}  // namespace wrenhold::diagnostics
