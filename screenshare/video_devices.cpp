#include "screenshare/video_devices.hpp"

#include "screenshare/bounded_run.hpp"
#include "screenshare/text_utils.hpp"

namespace wrenhold::screenshare {

std::vector<VideoDevice> parse_video_devices(std::string_view text) {
    std::vector<VideoDevice> devices;
    std::string name;
    std::optional<std::string> path;
    auto close = [&] {
        auto label = std::string(trim(name));
        bool known = false;
        for (const auto& device : devices) known = known || device.label == label;
        if (!label.empty() && !known) devices.push_back({label, path});
        name.clear();
        path.reset();
    };
    for (std::string_view line : trimmed_lines(text)) {
        if (line == "Device found:") {
            close();
        } else if (line.starts_with("name  :")) {
            name = std::string(trim(line.substr(7)));
        } else if (line.starts_with("device.name =")) {
            if (name.empty()) name = std::string(trim(line.substr(13)));
        } else if (line.starts_with("device.path =")) {
            path = std::string(trim(line.substr(13)));
        }
    }
    close();
    return devices;
}

Json video_device_list(const std::vector<VideoDevice>& devices) {
    Json out = Json::array();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        out.push_back({{"deviceId", "native-video:" + std::to_string(i)},
                       {"kind", "videoinput"},
                       {"label", devices[i].label},
                       {"groupId", ""},
                       {"devicePath", devices[i].path ? Json(*devices[i].path) : Json(nullptr)}});
    }
    return out;
}

Json VideoDeviceList::devices() {
    if (auto cached = cache_.fresh()) return *cached;
    Json list = read();
    cache_.store(list);
    return list;
}

Json VideoDeviceList::read() {
    auto launcher = launcher_();
    if (!launcher) return Json::array();
    auto tool = companion_tool(profile_, *launcher, profile_.device_monitor_tool, environment_);
    if (!tool) return Json::array();
    platform::ProcessSpec spec;
    spec.program = tool->string();
    spec.args = {"Video/Source"};
    spec.stdin_mode = platform::StreamMode::Null;
    spec.stderr_mode = platform::StreamMode::Null;
    for (auto& [name, value] : child_environment(profile_, *launcher, environment_))
        spec.env_set[name] = value;
    auto done = run_bounded(processes_, spec);
    if (!done || done->status.code != 0 || utf8_lossy(done->stdout_text) != done->stdout_text)
        return Json::array();
    return video_device_list(parse_video_devices(done->stdout_text));
}

}  // namespace wrenhold::screenshare
