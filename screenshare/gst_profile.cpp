/*
 * Holds two fixed tables of what differs between a Windows and a Linux GStreamer build, and
 * chooses which one applies. Each table is a function-local static, built on the first call and
 * handed out by const reference, so callers can keep the reference instead of copying the strings.
 * select_profile is the entry for the running program: it looks at the test switch first and
 * otherwise lets profile_for map the build's platform to a table.
 */
#include "screenshare/gst_profile.hpp"

#include "wrenhold/platform/detect.hpp"

namespace wrenhold::screenshare {

const GstProfile& windows_profile() {
    // Designated initializers must follow the field order of GstProfile, and a field left out gets
    // its default silently. The element entries are positional: feature, element,
    // listed_after_encoders, required. So {"libopus", "opusenc", true} puts its member after the
    // encoder members and stays required. The four gpu_encoders are nvidia, amd, intel and
    // fallback, which makes mfh264enc both the Intel choice and the fallback.
    static const GstProfile profile{
        .kind = ProfileKind::Windows,
        .platform_word = "win32",
        .path_list_separator = ';',
        .product_launcher = "WrenholdStreamer.exe",
        .gst_launcher = "gst-launch-1.0.exe",
        .inspect_tool = "gst-inspect-1.0.exe",
        .device_monitor_tool = "gst-device-monitor-1.0.exe",
        .plugin_scanner = "gst-plugin-scanner.exe",
        .bundle_folder = "win-msvc-x64",
        .root_variable = "GSTREAMER_1_0_ROOT_MSVC_X86_64",
        .system_launchers = {"C:\\Program Files\\GStreamer\\1.0\\msvc_x86_64\\bin\\gst-launch-1.0.exe"},
        .search_path_for_launcher = false,
        .bundle_replaces_system_plugins = true,
        .endpoint_in_environment = false,
        .required_elements = {{"whipMuxer", "whipsink"},
                              {"whipClient", "whipclientsink"},
                              {"webrtc", "webrtcbin"},
                              {"d3d11ScreenCapture", "d3d11screencapturesrc"},
                              {"mediaFoundationCapture", "mfvideosrc"},
                              {"wasapi2", "wasapi2src"},
                              {"libopus", "opusenc", true},
                              {"", "rtph264pay"},
                              {"", "h264parse"}},
        .encoders = {"nvh264enc", "amfh264enc", "mfh264enc"},
        .gpu_encoders = {"nvh264enc", "amfh264enc", "mfh264enc", "mfh264enc"},
        .audio_device_api = "wasapi2",
        .audio_loopback_key = "wasapi2.device.loopback",
        .audio_loopback_prefix = "true",
        .audio_description_key = "wasapi2.device.description",
        .audio_id_from_launch_line = false,
    };
    return profile;
}

const GstProfile& linux_profile() {
    // The empty root_variable makes launcher_candidates skip the installer root, and PATH is
    // searched instead. In the whipclientsink entry the last false is the required flag, so its
    // absence does not fail the report. x264enc appears in encoders but not in gpu_encoders, so no
    // adapter vendor is matched to it.
    static const GstProfile profile{
        .kind = ProfileKind::Linux,
        .platform_word = "linux",
        .path_list_separator = ':',
        .product_launcher = "WrenholdStreamer",
        .gst_launcher = "gst-launch-1.0",
        .inspect_tool = "gst-inspect-1.0",
        .device_monitor_tool = "gst-device-monitor-1.0",
        .plugin_scanner = "gst-plugin-scanner",
        .bundle_folder = "linux-x86_64",
        .root_variable = "",
        .system_launchers = {"/usr/bin/gst-launch-1.0"},
        .search_path_for_launcher = true,
        .bundle_replaces_system_plugins = false,
        .endpoint_in_environment = true,
        // Our whipsink serves both WHIP features here; whipclientsink is
        // reported but the Linux pipeline never uses it.
        .required_elements = {{"whipMuxer", "whipsink"},
                              {"whipClient", "whipclientsink", false, false},
                              {"webrtc", "webrtcbin"},
                              {"x11ScreenCapture", "ximagesrc"},
                              {"v4l2Capture", "v4l2src"},
                              {"pulseAudio", "pulsesrc"},
                              {"libopus", "opusenc", true},
                              {"", "rtph264pay"},
                              {"", "h264parse"},
                              {"", "rtpopuspay"},
                              // webrtcbin loads without them, then cannot connect.
                              {"", "nicesink"},
                              {"", "dtlssrtpenc"}},
        .encoders = {"nvh264enc", "vaapih264enc", "x264enc"},
        // VA-API serves both AMD and Intel hardware.
        .gpu_encoders = {"nvh264enc", "vaapih264enc", "vaapih264enc", "vaapih264enc"},
        // PulseAudio's device provider names no API; monitors carry device.class.
        .audio_device_api = "",
        .audio_loopback_key = "device.class",
        .audio_loopback_prefix = "monitor",
        .audio_description_key = "device.description",
        .audio_id_from_launch_line = true,
    };
    return profile;
}

const GstProfile& profile_for(platform::Platform target) {
    switch (target) {
        case platform::Platform::Windows:
            return windows_profile();
        case platform::Platform::Linux:
            return linux_profile();
    }
    // Reached only by a value that is no named enumerator. Keeping this outside the switch, with
    // no default case, lets the compiler warn when a new platform is not handled.
    return linux_profile();
}

const GstProfile& select_profile(const platform::Environment& environment, bool honour_test_switches) {
    // The variable is read only when switches are honoured, and only the exact lower-case
    // "windows" matches. An unset variable or another value falls through to the running platform.
    if (honour_test_switches && environment.get("WRENHOLD_PLATFORM_PROFILE") == "windows") {
        return windows_profile();
    }
    return profile_for(platform::kPlatform);
}

std::string encoder_alternatives(const GstProfile& profile) {
    std::string joined;
    for (const auto& encoder : profile.encoders) {
        // The slash goes in front of every name but the first, so none trails: the Linux list
        // becomes "nvh264enc/vaapih264enc/x264enc", and an empty list gives an empty string.
        joined += (joined.empty() ? "" : "/") + encoder;
    }
    return joined;
}

}  // namespace wrenhold::screenshare
