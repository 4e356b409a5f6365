/*
 * Builds the helper's argument list from a capture target and formats the status line that records
 * the start. The format options come from the same constants that the start reply reports, so the
 * two agree.
 */
#include "appaudio/helper_command_line.hpp"

namespace wrenhold::appaudio {

std::vector<std::string> helper_arguments(const CaptureTarget& target) {
    std::vector<std::string> arguments = {
        "--format",
        "f32le",
        "--sample-rate",
        std::to_string(kSampleRate),
        "--channels",
        std::to_string(kChannels),
        "--include-child-processes",
    };
    // Only one of the two selectors is passed. The target should be capturable, since with neither
    // id the list ends without a selector.
    if (target.process_id) {
        arguments.insert(arguments.end(), {"--pid", std::to_string(*target.process_id)});
    } else if (target.window_handle) {
        arguments.insert(arguments.end(), {"--hwnd", std::to_string(*target.window_handle)});
    }
    return arguments;
}

namespace {

template <class Number>
std::string number_or_null(const std::optional<Number>& value) {
    // A missing id is printed as "null", so the line keeps all its fields.
    return value ? std::to_string(*value) : "null";
}

}  // namespace

std::string start_line(const std::string& helper_path, const CaptureTarget& target,
                       const std::vector<std::string>& arguments) {
    std::string joined;
    for (const auto& argument : arguments) {
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += argument;
    }
    return "info: spawn helper=" + helper_path + " sourceId=" + target.source_id +
           " hwnd=" + number_or_null(target.window_handle) +
           " processId=" + number_or_null(target.process_id) + " args=" + joined;
}

}  // namespace wrenhold::appaudio
