/*
 * Checks for an element by running the inspect tool on it, in the environment made for the
 * launcher, and looking only at how the run ended.
 */
#include "screenshare/element_probe.hpp"

#include "screenshare/bounded_run.hpp"
#include "screenshare/launcher_lookup.hpp"

namespace wrenhold::screenshare {

std::string InspectToolProbe::inspect_program(const std::filesystem::path& launcher) const {
    return companion_tool(profile_, launcher, profile_.inspect_tool, environment_)
        .value_or(std::filesystem::path(profile_.inspect_tool))
        .string();
}

bool InspectToolProbe::has_element(const std::filesystem::path& launcher, const std::string& element) {
    platform::ProcessSpec spec;
    spec.program = inspect_program(launcher);
    spec.args = {element};
    for (auto& [name, value] : child_environment(profile_, launcher, environment_)) {
        spec.env_set[name] = value;
    }
    // Nothing is read from the tool, and without pipes run_bounded starts no reader threads.
    spec.stdin_mode = platform::StreamMode::Null;
    spec.stdout_mode = platform::StreamMode::Null;
    spec.stderr_mode = platform::StreamMode::Null;
    // A tool that hangs counts as a missing element, after a bounded wait.
    auto done = run_bounded(processes_, spec);
    return done && done->status.code == 0;
}

}  // namespace wrenhold::screenshare
