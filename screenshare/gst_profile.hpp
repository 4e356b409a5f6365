#pragma once

#include <string>
#include <vector>

#include "wrenhold/platform/detect.hpp"
#include "wrenhold/platform/system.hpp"

namespace wrenhold::screenshare {

// Which element family a pipeline is written for. The algorithms are shared;
// only names, folders and a few segment shapes differ.
enum class ProfileKind { Windows, Linux };

// One support-report feature backed by one element probe.
struct ElementFeature {
    std::string feature;  // member of "features"; empty: the element has none
    std::string element;
    bool listed_after_encoders = false;  // member comes after the encoder members
    bool required = true;                // absent: the report is not ok
};

// Everything that differs between the Windows GStreamer build and a Linux one.
struct GstProfile {
    ProfileKind kind;
    std::string platform_word;     // "platform" of the support report
    char path_list_separator;      // joins PATH entries
    std::string product_launcher;  // our own launcher, preferred in a folder
    std::string gst_launcher;      // GStreamer's launcher
    std::string inspect_tool;
    std::string device_monitor_tool;
    std::string plugin_scanner;
    std::string bundle_folder;                  // the <os>-<arch> component of bundled folders
    std::string root_variable;                  // installer variable naming a GStreamer root; empty: none
    std::vector<std::string> system_launchers;  // fixed last candidates
    bool search_path_for_launcher;              // try every PATH folder before system_launchers
    // Whether a bundle's plugin folder is a whole GStreamer (it then replaces
    // the system plugin path) or only our own plugins beside the system's.
    bool bundle_replaces_system_plugins;
    // Whether the WHIP endpoint travels in the launcher's environment instead
    // of its command line, which every local user can read.
    bool endpoint_in_environment;

    // The required elements, probed in this order; each names its feature.
    std::vector<ElementFeature> required_elements;
    std::vector<std::string> encoders;  // preference order
    // The encoder that fits each graphics adapter vendor, and the one used
    // when that one is missing.
    struct GpuEncoders {
        std::string nvidia, amd, intel, fallback;
    } gpu_encoders;
    // Audio device records the device monitor lists that the audio branch can use.
    std::string audio_device_api;       // accepted "device.api"; empty accepts any
    std::string audio_loopback_key;     // property whose value marks a loopback device
    std::string audio_loopback_prefix;  // its value (lower-cased) starts with this
    std::string audio_description_key;
    // PulseAudio's provider prints a source's name only in its launch line.
    bool audio_id_from_launch_line;
};

const GstProfile& windows_profile();
const GstProfile& linux_profile();
// The profile of a platform's GStreamer build.
const GstProfile& profile_for(platform::Platform target);

// The running platform's profile. Where test switches are honoured (the
// command host), WRENHOLD_PLATFORM_PROFILE=windows selects the Windows one so
// its argument lists can be exercised end to end here.
const GstProfile& select_profile(const platform::Environment& environment, bool honour_test_switches);

// "nvh264enc/amfh264enc/mfh264enc": the missing-encoder entry of the report.
std::string encoder_alternatives(const GstProfile& profile);

}  // namespace wrenhold::screenshare
