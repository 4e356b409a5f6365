/*
 * Assembles a GStreamer launch line that captures a monitor, window or device, encodes it as H.264
 * and publishes it over WHIP, optionally with Opus audio. plan() drives the work: it checks the
 * endpoint, reads the video settings, builds the source, then appends processing, encoder, sink
 * and audio segments in pipeline order. Each segment brings its own "!" links, so the segments fit
 * together only in that order. The source step also yields the window's process id, which the
 * audio step needs later. A failure in the endpoint or source ends the plan with a message, while
 * audio that cannot be had is left out.
 */
#include "screenshare/pipeline_builder.hpp"

#include <iostream>
#include <limits>

#include "screenshare/display_session.hpp"
#include "screenshare/text_utils.hpp"
#include "screenshare/whip_endpoint.hpp"

namespace wrenhold::screenshare {

namespace {

// The part of a source id between its first and second ":".
std::optional<std::string_view> source_id_field(std::string_view id, std::string_view prefix) {
    if (!id.starts_with(prefix)) return std::nullopt;
    auto rest = id.substr(prefix.size());
    // Without a second ":" find gives npos and the whole remainder is taken. The result is a view
    // into id, so id must outlive it.
    return rest.substr(0, rest.find(':'));
}

// Accepts one optional sign and the full 32-bit range: the limit is 2147483648 for a negative
// number and 2147483647 otherwise. A plus after the first sign is refused, so "++1" gives nothing.
// The negation is done in 64 bits, because 2147483648 does not fit an int32_t before its sign is
// applied.
std::optional<std::int32_t> parse_int32(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+') return std::nullopt;
    auto magnitude = parse_unsigned(text, negative ? 2147483648ULL : 2147483647ULL);
    if (!magnitude) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*magnitude) : *magnitude);
}

std::string sentence(std::string text) {
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
        text.front() = static_cast<char>(text.front() - 32);
    return text + ".";
}

// The two lists must be different objects, since a vector cannot insert a range of itself.
void append(Arguments& to, const Arguments& more) { to.insert(to.end(), more.begin(), more.end()); }

// Sits between source and encoder, so it opens and closes with a link. Both queues hold two
// buffers and drop the oldest when full, which keeps delay low if the encoder or network falls
// behind; the zeros switch off the byte and time limits that could otherwise trigger first. The
// caps pin the output, for example 1280 by 720 at 30/1 frames per second, whatever the source
// delivers.
Arguments video_processing(const VideoSettings& video) {
    return {"!",
            "queue",
            "leaky=downstream",
            "max-size-buffers=2",
            "max-size-bytes=0",
            "max-size-time=0",
            "!",
            "videorate",
            "!",
            "videoscale",
            "!",
            "videoconvert",
            "!",
            "video/x-raw,width=(int)" + std::to_string(video.width) + ",height=(int)" +
                std::to_string(video.height) + ",framerate=(fraction)" + std::to_string(video.fps) +
                "/1,pixel-aspect-ratio=(fraction)1/1",
            "!",
            "queue",
            "leaky=downstream",
            "max-size-buffers=2",
            "max-size-bytes=0",
            "max-size-time=0",
            "!"};
}

// The profile caps hold the encoder to the chosen H.264 profile. A config-interval of -1 repeats
// the parameter sets with every IDR frame, so a viewer who joins late can start decoding at the
// next one. The name "whip" is what the audio branch links to, and its payload type 97 must stay
// different from the 96 used here.
Arguments sink_segment(const VideoSettings& video, const std::string& endpoint, bool endpoint_argument) {
    Arguments out{"!",
                  "video/x-h264,profile=(string)" + video.profile +
                      ",stream-format=(string)byte-stream,alignment=(string)au",
                  "!",
                  "h264parse",
                  "config-interval=-1",
                  "!",
                  "rtph264pay",
                  "config-interval=-1",
                  "pt=96",
                  "!",
                  "whipsink",
                  "name=whip",
                  "use-link-headers=true",
                  "timeout=8"};
    if (endpoint_argument) out.push_back("whip-endpoint=" + quote_value(endpoint));
    return out;
}

// Follows an audio source and ends in "whip.", which links it into the sink that sink_segment
// names. The queue is limited by time alone: 200000000 ns is 200 ms, after which the oldest audio
// is dropped. The list is built once and shared, so callers copy from it.
const Arguments& audio_tail() {
    static const Arguments tail{"!",
                                "queue",
                                "leaky=downstream",
                                "max-size-buffers=0",
                                "max-size-bytes=0",
                                "max-size-time=200000000",
                                "!",
                                "audioconvert",
                                "!",
                                "audioresample",
                                "!",
                                "audio/x-raw,format=S16LE,rate=48000,channels=2,layout=interleaved",
                                "!",
                                "opusenc",
                                "bitrate=128000",
                                "bitrate-type=cbr",
                                "audio-type=generic",
                                "frame-size=20",
                                "perfect-timestamp=true",
                                "hard-resync=true",
                                "!",
                                "rtpopuspay",
                                "pt=97",
                                "!",
                                "whip."};
    return tail;
}

std::string flag(bool value) { return value ? "true" : "false"; }

}  // namespace

// An integer monitorIndex wins and is passed on unchecked, even when negative. Otherwise
// "screen:2:0" gives 2, while an unreadable number such as "screen:abc" or a different kind of id
// gives 0.
std::int64_t monitor_index(const Json& options) {
    if (auto index = json_integer(options, "monitorIndex")) return *index;
    auto id = json_string(options, "sourceId").value_or("");
    if (auto field = source_id_field(id, "screen:")) {
        return parse_int32(*field).value_or(0);
    }
    return 0;
}

std::optional<std::uint64_t> window_handle(const Json& options) {
    auto id = json_string(options, "sourceId").value_or("");
    auto field = source_id_field(id, "window:");
    if (!field) return std::nullopt;
    auto handle = parse_unsigned(*field, std::numeric_limits<std::uint64_t>::max());
    if (!handle || *handle == 0) return std::nullopt;
    return handle;
}

// Joins the arguments with spaces for display, without quoting, so the text cannot be split back
// into arguments. The prefixes must match how the endpoint is spelled in sink_segment; an argument
// with another prefix is printed in full.
std::string masked_arguments(const Arguments& arguments) {
    std::string out;
    for (const auto& argument : arguments) {
        if (!out.empty()) out += ' ';
        if (argument.starts_with("whip-endpoint=") || argument.starts_with("signaller::whip-endpoint=")) {
            out += "whip-endpoint=<whip-endpoint>";
        } else {
            out += argument;
        }
    }
    return out;
}

// A captureMode string is returned as it is, even if unknown; source_segment is what refuses it.
std::string capture_mode(const Json& options) {
    if (auto mode = json_string(options, "captureMode")) return *mode;
    if (json_string(options, "sourceId").value_or("").starts_with("window:")) return "window-wgc";
    return "monitor-dxgi";
}

// Drops the plan's environment, so where the profile passes the endpoint that way, the returned
// arguments do not contain it.
Result<Arguments> PipelineBuilder::build(const std::filesystem::path& launcher, const Json& options) {
    auto launch = plan(launcher, options);
    if (!launch) return launch.error();
    return std::move(launch->arguments);
}

Result<LaunchPlan> PipelineBuilder::plan(const std::filesystem::path& launcher, const Json& options) {
    auto endpoint = whip_endpoint(options);
    if (!endpoint) return endpoint.error();
    const VideoSettings video = video_settings(options, environment_);
    const std::string mode = capture_mode(options);

    // Built before the encoders are queried, so a source that cannot be captured fails first.
    auto source = source_segment(mode, options);
    if (!source) return source.error();

    const std::string encoder =
        choose_encoder(options, environment_, profile_.encoders, encoders_.encoders(launcher));
    Arguments arguments = source->arguments;
    append(arguments, video_processing(video));
    append(arguments, encoder_segment(encoder, video));
    // The endpoint goes either into the arguments here or into the environment below, never both,
    // depending on the same profile flag.
    append(arguments, sink_segment(video, *endpoint, !profile_.endpoint_in_environment));
    if (video.include_audio) {
        append(arguments, audio_segment(launcher, mode, options, *source));
    }
    LaunchPlan launch{std::move(arguments), {}};
    if (profile_.endpoint_in_environment) launch.environment[kWhipEndpointVariable] = *endpoint;
    return launch;
}

// The mode names apply to both platforms: on Linux the first two lead to ximagesrc and
// "device-dshow" to v4l2src. Only window capture fills in a process id.
Result<PipelineBuilder::Source> PipelineBuilder::source_segment(const std::string& mode,
                                                                const Json& options) {
    if (mode == "monitor-dxgi") {
        auto arguments = monitor_source(options);
        if (!arguments) return arguments.error();
        return Source{std::move(*arguments), std::nullopt};
    }
    if (mode == "window-wgc") {
        return window_source(options);
    }
    if (mode == "device-dshow") {
        auto arguments = device_source(options);
        if (!arguments) return arguments.error();
        return Source{std::move(*arguments), std::nullopt};
    }
    return fail("Unsupported GStreamer capture mode: " + mode);
}

Result<Arguments> PipelineBuilder::monitor_source(const Json& options) {
    const auto index = monitor_index(options);
    if (profile_.kind == ProfileKind::Windows) {
        return Arguments{"d3d11screencapturesrc", "capture-api=dxgi",
                         "monitor-index=" + std::to_string(index), "show-cursor=true", "do-timestamp=true"};
    }
    if (auto why = capture_unavailable_reason(detect_display_session(environment_)); !why.empty()) {
        return fail(sentence(why));
    }
    // Sharing the whole desktop when one monitor was picked would show more
    // than the user chose, so an unknown monitor fails the share.
    auto monitors = desktop_.monitors();
    if (index < 0 || static_cast<std::uint64_t>(index) >= monitors.size()) {
        return fail("Monitor " + std::to_string(index) + " was not found on the X display.");
    }
    const auto& rect = monitors[static_cast<std::size_t>(index)];
    // ximagesrc treats endx and endy as inclusive, hence the -1: a monitor 1920 wide at x 1920
    // runs from 1920 to 3839. The sums are made in 64 bits so that a large offset cannot overflow.
    return Arguments{"ximagesrc",
                     "startx=" + std::to_string(rect.x),
                     "starty=" + std::to_string(rect.y),
                     "endx=" + std::to_string(static_cast<std::int64_t>(rect.x) + rect.width - 1),
                     "endy=" + std::to_string(static_cast<std::int64_t>(rect.y) + rect.height - 1),
                     "use-damage=false",
                     "show-pointer=true",
                     "do-timestamp=true"};
}

Result<PipelineBuilder::Source> PipelineBuilder::window_source(const Json& options) {
    auto handle = window_handle(options);
    if (!handle) {
        return fail("Window capture requires a window:<hwnd> source id.");
    }
    if (profile_.kind == ProfileKind::Linux) {
        if (auto why = capture_unavailable_reason(detect_display_session(environment_)); !why.empty()) {
            return fail(sentence(why));
        }
    }
    Source source;
    // May stay empty when the owner is unknown; the video is still shared and audio_segment then
    // adds nothing.
    source.window_process = desktop_.window_process(*handle);
    const auto text = std::to_string(*handle);
    if (profile_.kind == ProfileKind::Windows) {
        source.arguments = {"d3d11screencapturesrc",       "capture-api=wgc",  "window-handle=" + text,
                            "window-capture-mode=default", "show-cursor=true", "do-timestamp=true"};
    } else {
        source.arguments = {"ximagesrc", "xid=" + text, "use-damage=false", "show-pointer=true",
                            "do-timestamp=true"};
    }
    return source;
}

Result<Arguments> PipelineBuilder::device_source(const Json& options) {
    auto path_value = json_string(options, "devicePath");
    std::optional<std::string> path;
    if (path_value && !is_blank(*path_value)) path = std::string(trim(*path_value));
    // The presence of deviceLabel decides, not its type: a null deviceLabel fails below even if
    // sourceName is set. A label is required even when the path is what selects the device.
    const bool has_label_member = options.is_object() && options.contains("deviceLabel");
    auto label = json_string(options, has_label_member ? "deviceLabel" : "sourceName");
    if (!label || is_blank(*label)) {
        return fail("GStreamer device capture requires a device label.");
    }
    if (profile_.kind == ProfileKind::Windows) {
        return Arguments{"mfvideosrc",
                         path ? "device-path=" + quote_value(*path)
                              : "device-name=" + quote_value(std::string(trim(*label))),
                         "do-timestamp=true"};
    }
    // v4l2src can only be pointed at a device node; its name is read-only.
    if (!path) {
        return fail("GStreamer device capture requires a device path on Linux.");
    }
    return Arguments{"v4l2src", "device=" + quote_value(*path), "do-timestamp=true"};
}

// Translates one set of rate settings into each encoder's own property names. With kbps 8000 and
// max_kbps 12000, a variable rate gives nvh264enc a bitrate of 8000 and a max-bitrate of 12000,
// but x264enc a single bitrate of 12000. B-frames are set to 0 in the branches that name them,
// since reordering frames adds delay.
Arguments PipelineBuilder::encoder_segment(const std::string& encoder, const VideoSettings& video) const {
    const auto kbps = std::to_string(video.kbps);
    const auto max_kbps = std::to_string(video.max_kbps);
    const auto gop = std::to_string(video.gop);
    const bool vbr = video.variable_rate;
    Arguments out;
    if (encoder == "amfh264enc") {
        out = {"amfh264enc", "usage=ultra-low-latency",
               std::string("rate-control=") + (vbr ? "lcvbr" : "cbr"), "bitrate=" + kbps};
        if (vbr) out.push_back("max-bitrate=" + max_kbps);
        append(out, {"gop-size=" + gop, "b-frames=0", "cabac=" + flag(video.cabac), "aud=true"});
    } else if (encoder == "mfh264enc") {
        out = {"mfh264enc", "low-latency=true", std::string("rc-mode=") + (vbr ? "pcvbr" : "cbr"),
               "bitrate=" + kbps};
        if (vbr) out.push_back("max-bitrate=" + max_kbps);
        append(out, {"gop-size=" + gop, "cabac=" + flag(video.cabac)});
    } else if (encoder == "vaapih264enc") {
        // VA-API's variable mode has no separate ceiling; the target is the cap.
        out = {"vaapih264enc",    std::string("rate-control=") + (vbr ? "vbr" : "cbr"),
               "bitrate=" + kbps, "keyframe-period=" + gop,
               "max-bframes=0",   "cabac=" + flag(video.cabac),
               "aud=true"};
    } else if (encoder == "x264enc") {
        // x264's quality mode takes "bitrate" as its VBV ceiling.
        out = {"x264enc",
               "tune=zerolatency",
               "speed-preset=veryfast",
               std::string("pass=") + (vbr ? "qual" : "cbr"),
               "bitrate=" + (vbr ? max_kbps : kbps),
               "key-int-max=" + gop,
               "bframes=0",
               "cabac=" + flag(video.cabac)};
    } else {
        // Any name not matched above ends up here, so an encoder added to a profile needs its own
        // branch.
        out = {"nvh264enc", std::string("rc-mode=") + (vbr ? "vbr" : "cbr"), "bitrate=" + kbps};
        if (vbr) out.push_back("max-bitrate=" + max_kbps);
        append(out, {"gop-size=" + gop, "bframes=0", "zerolatency=true", "repeat-sequence-header=true",
                     "cabac=" + flag(video.cabac)});
    }
    return out;
}

// An empty result means the share runs without audio; it is not an error. Device capture records
// the input matching the label, window capture on Windows records only that window's process tree,
// and monitor capture records what the default output plays.
Arguments PipelineBuilder::audio_segment(const std::filesystem::path& launcher, const std::string& mode,
                                         const Json& options, const Source& source) {
    const bool windows = profile_.kind == ProfileKind::Windows;
    Arguments out;
    if (mode == "device-dshow") {
        auto label = json_string(options, "audioDeviceLabel").value_or("");
        if (is_blank(label)) return {};
        auto device = match_audio_device(audio_devices_.devices(launcher), trim(label));
        if (!device) return {};
        if (windows) {
            out = {"wasapi2src", "device=" + quote_value(device->id)};
            if (device->loopback) out.push_back("loopback=true");
        } else {
            out = {"pulsesrc", "device=" + quote_value(device->id)};
        }
    } else if (mode == "window-wgc") {
        if (!source.window_process) return {};
        if (!windows) {
            // PulseAudio cannot record one client's streams through pulsesrc;
            // the share goes on without audio rather than with everything.
            std::cerr << "[native-whip] window audio is not available through the sound server; sharing "
                         "without audio\n";
            return {};
        }
        out = {"wasapi2src", "loopback=true"};
    } else if (windows) {
        out = {"wasapi2src", "loopback=true"};
    } else {
        out = {"pulsesrc", "device=@DEFAULT_MONITOR@"};
    }
    if (windows) {
        // Times are in microseconds: 10 ms per read and a 200 ms buffer. The audio source does not
        // offer its clock to the pipeline, and resampling absorbs the drift between the two.
        append(out, {"low-latency=true", "provide-clock=false", "do-timestamp=true", "slave-method=resample",
                     "latency-time=10000", "buffer-time=200000"});
        if (mode == "window-wgc") {
            // The process id holds a value here, because the window branch above returned early
            // without one.
            append(out, {"loopback-mode=include-process-tree",
                         "loopback-target-pid=" + std::to_string(*source.window_process)});
        }
    } else {
        append(out, {"provide-clock=false", "do-timestamp=true", "slave-method=resample",
                     "latency-time=10000", "buffer-time=200000"});
    }
    append(out, audio_tail());
    return out;
}

}  // namespace wrenhold::screenshare
