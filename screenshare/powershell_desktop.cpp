/*
 * Finds the process that owns a window by running a PowerShell script and reading the number it
 * prints. A launch failure, a non-zero exit code or unusable output all give no result.
 */
#include "screenshare/powershell_desktop.hpp"

#include <string_view>

#include "screenshare/text_utils.hpp"

namespace wrenhold::shell {
std::string_view window_process_id_script();
}

namespace wrenhold::screenshare {

platform::ProcessSpec powershell_spec(std::string script) {
    platform::ProcessSpec spec;
    spec.program = "powershell";
    spec.args = {"-NoProfile", "-NonInteractive", "-Command", std::move(script)};
    // With no input attached, a script that tries to read cannot hang waiting for it.
    spec.stdin_mode = platform::StreamMode::Null;
    return spec;
}

std::string window_process_script(std::uint64_t window) {
    // The handle is a number we formatted ourselves, never text from the page.
    std::string script(shell::window_process_id_script());
    const std::string marker = "__WINDOW_HANDLE__";
    // The script must contain the marker: replace throws when find returns npos. Only the first
    // occurrence is filled in.
    script.replace(script.find(marker), marker.size(), std::to_string(window));
    return script;
}

std::optional<std::uint32_t> parse_window_process(const platform::CompletedProcess& done) {
    if (done.status.code != 0) return std::nullopt;
    // The limit is the largest 32-bit value, so the cast below cannot cut digits off.
    auto value = parse_unsigned(trim(done.stdout_text), 0xFFFFFFFFULL);
    if (!value || *value == 0) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

std::optional<std::uint32_t> PowerShellDesktop::window_process(std::uint64_t window) {
    auto done = platform::run_to_completion(processes_, powershell_spec(window_process_script(window)));
    if (!done) return std::nullopt;
    return parse_window_process(*done);
}

}  // namespace wrenhold::screenshare
