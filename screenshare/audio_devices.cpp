/*
 * Finds the audio input that best fits a label. The device monitor runs as a child process, its
 * text is parsed block by block into devices, and the usable ones are kept in a short-lived cache,
 * so calls close together start one process. Matching is a separate step: it scores a label
 * against a list the caller passes in, after both sides went through the same normalization.
 */
#include "screenshare/audio_devices.hpp"

#include <memory>

#include "screenshare/bounded_run.hpp"
#include "screenshare/launcher_lookup.hpp"
#include "screenshare/text_utils.hpp"

namespace wrenhold::screenshare {

namespace {

std::string strip_enclosing_quotes(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

std::string property_value(std::string_view raw) {
    std::string value = strip_enclosing_quotes(trim(raw));
    // A trailing note in parentheses is dropped from its last " (" on, so wasapi2 (string) becomes
    // wasapi2. Without a " (" the value stays whole.
    if (!value.empty() && value.back() == ')') {
        auto cut = value.rfind(" (");
        if (cut != std::string::npos) {
            value = std::string(trim(std::string_view(value).substr(0, cut)));
        }
    }
    return value;
}

// "gst-launch-1.0 pulsesrc device=alsa_input.usb-Foo ! ..." -> "alsa_input.usb-Foo"
std::optional<std::string> launch_line_device(std::string_view line) {
    if (!line.starts_with("gst-launch-1.0 ")) return std::nullopt;
    auto at = line.find(" device=");
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = line.substr(at + 8);
    std::string value;
    // In a quoted value a backslash makes the next character literal, so an escaped quote does not
    // end it; without a closing quote there is no value.
    if (!rest.empty() && rest.front() == '"') {
        for (std::size_t i = 1; i < rest.size(); ++i) {
            if (rest[i] == '\\' && i + 1 < rest.size()) {
                value += rest[++i];
            } else if (rest[i] == '"') {
                return value;
            } else {
                value += rest[i];
            }
        }
        return std::nullopt;
    }
    // gst-launch escapes spaces in unquoted values with a backslash.
    for (std::size_t i = 0; i < rest.size() && rest[i] != ' '; ++i) {
        if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
        value += rest[i];
    }
    return value;
}

bool usable(const GstProfile& profile, const AudioDevice& device) {
    // Name, id and class are required; the api rules a device out only when both the device and
    // the profile state one.
    return !is_blank(device.name) && !is_blank(device.id) &&
           contains_ignore_case(device.device_class, "audio/source") &&
           (device.api.empty() || profile.audio_device_api.empty() ||
            equals_ignore_case(device.api, profile.audio_device_api));
}

bool is_letter_or_digit(unsigned char c) {
    // Bytes from 0x80 up count as letters, so the UTF-8 bytes of a non-ASCII name stay in the
    // word.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

// Reduces a label or name to lower-case words joined by single spaces, so that punctuation and
// default markers do not hinder a match: "Default - Mic (USB)" becomes "mic usb".
std::string normalize(std::string_view text) {
    std::string lowered = ascii_lower(trim(text));
    std::string_view view = lowered;
    if (view.size() >= 9 && view.starts_with("default -")) {
        view = trim(view.substr(9));
    }
    std::string rest(view);
    for (auto at = rest.find("(default)"); at != std::string::npos; at = rest.find("(default)")) {
        rest.erase(at, 9);
    }
    std::string out;
    std::string word;
    // The added space flushes the last word.
    for (unsigned char c : rest + " ") {
        if (is_letter_or_digit(c)) {
            word += static_cast<char>(c);
        } else if (!word.empty()) {
            out += (out.empty() ? "" : " ") + word;
            word.clear();
        }
    }
    return out;
}

}  // namespace

std::vector<AudioDevice> parse_audio_devices(const GstProfile& profile, std::string_view text) {
    std::vector<AudioDevice> devices;
    std::unique_ptr<AudioDevice> current;  // null before the first "Device found:"
    // A device is judged only when its block ends, as its fields may come in any order. That is at
    // the next header, and once more after the last line.
    auto close = [&] {
        if (current && usable(profile, *current)) devices.push_back(*current);
        current.reset();
    };
    const std::string loopback_key = ascii_lower(profile.audio_loopback_key);
    const std::string description_key = ascii_lower(profile.audio_description_key);
    for (std::string_view line : trimmed_lines(text)) {
        if (equals_ignore_case(line, "device found:")) {
            close();
            current = std::make_unique<AudioDevice>();
            continue;
        }
        if (!current) continue;
        if (line.starts_with("name  :")) {
            current->name = std::string(trim(line.substr(7)));
        } else if (line.starts_with("class :")) {
            current->device_class = std::string(trim(line.substr(7)));
        } else if (auto device =
                       profile.audio_id_from_launch_line ? launch_line_device(line) : std::nullopt) {
            current->id = *device;
        } else if (auto equals = line.find('='); equals != std::string_view::npos) {
            auto key = ascii_lower(trim(line.substr(0, equals)));
            auto value = property_value(line.substr(equals + 1));
            if (key == "device.id") {
                current->id = value;
            } else if (key == "device.api") {
                current->api = value;
            } else if (key == "device.actual-name") {
                current->actual_name = value;
            } else if (key == loopback_key) {
                current->loopback = ascii_lower(value).starts_with(profile.audio_loopback_prefix);
            } else if (key == description_key) {
                current->description = value;
            }
        }
    }
    close();
    return devices;
}

int audio_device_score(const AudioDevice& device, std::string_view label) {
    const std::string wanted = normalize(label);
    // A label without a letter or digit matches nothing, not even an equal id.
    if (wanted.empty()) return 0;
    int score = 0;
    if (equals_ignore_case(trim(label), device.id)) {
        score = 200;
    } else {
        for (const auto* candidate : {&device.name, &device.description, &device.actual_name}) {
            const std::string other = normalize(*candidate);
            // An empty name says nothing about the device: it must not match every label.
            if (other.empty()) continue;
            if (other == wanted) {
                score = 120;
                break;
            }
            if (other.find(wanted) != std::string::npos || wanted.find(other) != std::string::npos) {
                score = std::max(score, 70);
            }
        }
    }
    // The bonus only orders matches of the same kind: an equal name scores 125, or 120 on a
    // loopback device, and a partial match 75 at most. A score of 0 must stay 0, or every device
    // would match.
    if (score > 0 && !device.loopback) score += 5;
    return score;
}

std::optional<AudioDevice> match_audio_device(const std::vector<AudioDevice>& devices,
                                              std::string_view label) {
    std::optional<AudioDevice> best;
    int best_score = 0;
    for (const auto& device : devices) {
        int score = audio_device_score(device, label);
        if (score > 0 && score >= best_score) {
            best = device;
            best_score = score;
        }
    }
    return best;
}

std::vector<AudioDevice> AudioDeviceList::devices(const std::filesystem::path& launcher) {
    if (auto cached = cache_.fresh()) {
        return *cached;
    }
    auto list = read(launcher);
    // An empty list from a failed run is stored too, so a failing tool is not started again until
    // the entry expires.
    cache_.store(list);
    return list;
}

std::vector<AudioDevice> AudioDeviceList::read(const std::filesystem::path& launcher) {
    auto tool = companion_tool(profile_, launcher, profile_.device_monitor_tool, environment_);
    if (!tool) {
        return {};
    }
    platform::ProcessSpec spec;
    spec.program = tool->string();
    spec.args = {"Audio/Source"};
    for (auto& [name, value] : child_environment(profile_, launcher, environment_)) {
        spec.env_set[name] = value;
    }
    auto done = run_bounded(processes_, spec);
    if (!done || done->status.code != 0) {
        return {};
    }
    // Both streams are parsed, with a line break between them so that an unfinished last line of
    // the first does not merge with the second.
    return parse_audio_devices(profile_,
                               utf8_lossy(done->stdout_text) + "\n" + utf8_lossy(done->stderr_text));
}

}  // namespace wrenhold::screenshare
