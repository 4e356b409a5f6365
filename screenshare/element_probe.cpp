#include "screenshare/element_probe.hpp"

#include "screenshare/launcher_lookup.hpp"

namespace wrenhold::screenshare {

std::string InspectToolProbe::inspect_program(const std::filesystem::path& launcher) const {
    auto beside = launcher.parent_path() / profile_.inspect_tool;
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::status(beside, error))) {
        return beside.string();
    }
    return profile_.inspect_tool;
}

bool InspectToolProbe::has_element(const std::filesystem::path& launcher, const std::string& element) {
    platform::ProcessSpec spec;
    spec.program = inspect_program(launcher);
    spec.args = {element};
    for (auto& [name, value] : child_environment(profile_, launcher, environment_)) {
        spec.env_set[name] = value;
    }
    spec.stdin_mode = platform::StreamMode::Null;
    spec.stdout_mode = platform::StreamMode::Null;
    spec.stderr_mode = platform::StreamMode::Null;
    auto child = processes_.spawn(spec);
    if (!child) {
        return false;
    }
    auto status = (*child)->wait();
    return status.code == 0;
}

}  // namespace wrenhold::screenshare
