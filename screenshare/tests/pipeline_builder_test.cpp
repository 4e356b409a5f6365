/*
 * Checks the launcher arguments that a set of capture options turns into, under the Windows and
 * the Linux profile. Tests patch base_options(), pass the result to a Builder, which wires the
 * real services to fakes, and compare exact arguments or error texts. The list runs from source
 * through queue, scaling and raw caps to encoder, payloader and whipsink, with an optional audio
 * branch behind it. Several tests index into that order, so a new argument in an early segment
 * shifts their offsets.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "screenshare/tests/screenshare_fakes.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::screenshare {
namespace {

using testing::CountingProbe;
using testing::FakeClock;
using testing::FakeDesktop;
using testing::MapEnvironment;

// Has to stand above kWorkedExample, which copies it: variables in one file are initialised from
// top to bottom. The quotes belong to the argument, since gst-launch parses the value itself.
const std::string kEndpointArg = "whip-endpoint=\"https://media.example/whip/k1\"";

// The worked example: monitor 0, defaults, nvh264enc, no audio.
const Arguments kWorkedExample = {
    "d3d11screencapturesrc",
    "capture-api=dxgi",
    "monitor-index=0",
    "show-cursor=true",
    "do-timestamp=true",
    "!",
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
    "video/x-raw,width=(int)1920,height=(int)1080,framerate=(fraction)60/1,pixel-aspect-ratio=(fraction)1/1",
    "!",
    "queue",
    "leaky=downstream",
    "max-size-buffers=2",
    "max-size-bytes=0",
    "max-size-time=0",
    "!",
    "nvh264enc",
    "rc-mode=cbr",
    "bitrate=8000",
    "gop-size=120",
    "bframes=0",
    "zerolatency=true",
    "repeat-sequence-header=true",
    "cabac=true",
    "!",
    "video/x-h264,profile=(string)high,stream-format=(string)byte-stream,alignment=(string)au",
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
    "timeout=8",
    kEndpointArg};

// The part of the audio branch that follows its source, the same for each source tested. The queue
// is limited by time alone, 200,000,000 ns or 200 ms, because 0 turns the other two limits off.
// The payload type 97 keeps audio apart from video's 96, and "whip." links to the element that the
// video branch named whip.
const Arguments kAudioTail = {"!",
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

// The first list is taken by value, so the shared constants stay unchanged.
Arguments concat(Arguments a, const Arguments& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Json base_options() {
    return {{"captureMode", "monitor-dxgi"},
            {"sourceId", "screen:0:0"},
            {"whip", {{"url", "https://media.example/whip"}, {"streamKey", "k1"}}}};
}

// Replaces whole top-level members: a patch holding whip would drop the base URL and key together.
// A case with an empty patch passes null, on which update() would throw, hence the check.
Json with(Json options, const Json& patch) {
    if (patch.is_object()) options.update(patch);
    return options;
}

// A pipeline builder over fake probes and a fake desktop.
struct Builder {
    explicit Builder(const GstProfile& profile = windows_profile(),
                     std::set<std::string> present = {"nvh264enc", "amfh264enc", "mfh264enc"})
        : probe(new CountingProbe(std::move(present))), desktop(new FakeDesktop) {
        services = std::make_unique<ScreenshareServices>(
            ScreenshareDeps{profile, processes, environment, clock, testing::no_folders(),
                            std::unique_ptr<ElementProbe>(probe), std::unique_ptr<DesktopLookup>(desktop)});
    }
    // Gives the argument list alone, whereas plan() also returns the variables for the launcher's
    // environment.
    Result<Arguments> build(const Json& options) { return services->pipeline().build(launcher, options); }
    LaunchPlan plan(const Json& options) {
        auto planned = services->pipeline().plan(launcher, options);
        // ASSERT macros need a function returning void, so a failure is recorded with EXPECT and
        // an empty plan is returned. The error text is read only when the check has failed.
        EXPECT_TRUE(planned.ok()) << planned.error().message;
        return planned.ok() ? *planned : LaunchPlan{};
    }
    Arguments args(const Json& options) {
        auto built = build(options);
        EXPECT_TRUE(built.ok()) << built.error().message;
        return built.ok() ? *built : Arguments{};
    }
    // The counterpart of args(): a build that succeeds is the test failure here, and gives an
    // empty text.
    std::string error(const Json& options) {
        auto built = build(options);
        EXPECT_FALSE(built.ok());
        return built.ok() ? "" : built.error().message;
    }

    std::filesystem::path launcher = "/nowhere/bin/gst-launch-1.0.exe";
    MapEnvironment environment;
    FakeClock clock;
    posix::PosixProcessLauncher processes;
    CountingProbe* probe;
    FakeDesktop* desktop;
    // Declared last and so destroyed first, before the clock, environment and processes it was
    // built over.
    std::unique_ptr<ScreenshareServices> services;
};

TEST(ScreensharePipeline, WorkedExampleArgumentByArgument) {
    Builder builder;
    auto args = builder.args(base_options());
    // The sizes must agree before the loop, which indexes both lists by the same i.
    ASSERT_EQ(args.size(), 49u);
    for (std::size_t i = 0; i < args.size(); ++i) {
        EXPECT_EQ(args[i], kWorkedExample[i]) << "argument " << i;
    }
}

TEST(ScreensharePipeline, WorkedExampleWithSystemAudio) {
    Builder builder;
    auto args = builder.args(with(base_options(), {{"includeAudio", true}}));
    // No "!" joins the endpoint to wasapi2src, because the audio source begins a second branch.
    // The expected 33 extra arguments are these 8 and the 25 of kAudioTail.
    Arguments expected =
        concat(kWorkedExample,
               {"wasapi2src", "loopback=true", "low-latency=true", "provide-clock=false", "do-timestamp=true",
                "slave-method=resample", "latency-time=10000", "buffer-time=200000"});
    expected = concat(expected, kAudioTail);
    ASSERT_EQ(args.size(), 49u + 33u);
    EXPECT_EQ(args, expected);
}

TEST(ScreensharePipeline, FirstEdgeCaseHasTheExpectedShape) {
    Builder builder;
    auto args = builder.args({{"captureMode", "monitor-dxgi"},
                              {"sourceId", "screen:1:0"},
                              {"whip", {{"url", "https://m.example/whip/"}, {"streamKey", "a b"}}}});
    EXPECT_EQ(args[2], "monitor-index=1");
    // The URL's trailing slash is not doubled and the space in the key becomes %20.
    EXPECT_EQ(args.back(), "whip-endpoint=\"https://m.example/whip/a%20b\"");
    // Source, then the stretch up to the encoder, then nvh264enc with its properties, then
    // everything from the next "!" to the endpoint: 49 in all.
    EXPECT_EQ(args.size(), 5u + 21u + 8u + 15u);
}

// One option set and the arguments it must (and must not) produce.
struct ArgCase {
    std::string name;
    Json patch;
    // Variables set for the case. They win over the matching option, and encoder and rate values
    // are trimmed and compared without regard to case.
    std::map<std::string, std::string> env;
    // Empty stands for nvh264enc alone. A case that wants no encoder at all must therefore list a
    // name that matches none, such as none-installed.
    std::set<std::string> encoders;
    Arguments present;
    Arguments absent;
};
void PrintTo(const ArgCase& c, std::ostream* out) { *out << c.name; }

class ScreensharePipelineArgs : public ::testing::TestWithParam<ArgCase> {};

TEST_P(ScreensharePipelineArgs, ProducesTheArguments) {
    const auto& c = GetParam();
    Builder builder(windows_profile(), c.encoders.empty() ? std::set<std::string>{"nvh264enc"} : c.encoders);
    // The services already exist at this point, so the variables must be read when the pipeline is
    // built and not at construction.
    for (const auto& [name, value] : c.env) builder.environment.values[name] = value;
    auto args = builder.args(with(base_options(), c.patch));
    for (const auto& wanted : c.present) {
        EXPECT_NE(std::find(args.begin(), args.end(), wanted), args.end()) << "missing " << wanted;
    }
    for (const auto& unwanted : c.absent) {
        EXPECT_EQ(std::find(args.begin(), args.end(), unwanted), args.end()) << "unexpected " << unwanted;
    }
}

// Raw caps for a size and frame rate. Height 10 is raised to 16 and the width follows at 16:9,
// 28.4 cut to 28; a given width of -3 becomes 16 and leaves the height at 1080. Sizes end at
// 7680x4320. The frame rate is held to 1 to 240, while 30.5 or the text "30" gives the default 60.
std::string raw(int width, int height, int fps) {
    return "video/x-raw,width=(int)" + std::to_string(width) + ",height=(int)" + std::to_string(height) +
           ",framerate=(fraction)" + std::to_string(fps) + "/1,pixel-aspect-ratio=(fraction)1/1";
}
// Encoded caps for a profile. Both baseline profiles go with cabac=false, main and high with
// cabac=true, and an unknown profile becomes high.
std::string caps(const std::string& profile) {
    return "video/x-h264,profile=(string)" + profile +
           ",stream-format=(string)byte-stream,alignment=(string)au";
}

// Bitrates come in bits per second and leave in kbit/s, held to 500 to 50000; the 64-bit maximum
// gives the default 8000 instead of the limit. The quality ceiling is one and a half times the
// rate, rounded up: 501 gives 751.5 and so 752. The keyframe distance is two seconds of frames but
// at least 15, so 5 fps gives 15 and 10 fps gives 20. An unreadable monitor id falls back to
// monitor 0. An empty profile variable still beats the option, but an unusable rate variable
// leaves the choice to the preset.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreensharePipelineArgs,
    ::testing::Values(
        ArgCase{"height720", {{"height", 720}}, {}, {}, {raw(1280, 720, 60)}, {}},
        ArgCase{"height10", {{"height", 10}}, {}, {}, {raw(28, 16, 60)}, {}},
        ArgCase{"hugeWidth", {{"width", 99999}, {"height", 99999}}, {}, {}, {raw(7680, 4320, 60)}, {}},
        ArgCase{"tinyWidth", {{"width", -3}}, {}, {}, {raw(16, 1080, 60)}, {}},
        ArgCase{"fractionalFps", {{"fps", 30.5}}, {}, {}, {raw(1920, 1080, 60), "gop-size=120"}, {}},
        ArgCase{"negativeFps", {{"fps", -5}}, {}, {}, {raw(1920, 1080, 1), "gop-size=15"}, {}},
        ArgCase{"fps0", {{"fps", 0}}, {}, {}, {raw(1920, 1080, 1), "gop-size=15"}, {}},
        ArgCase{"fps5", {{"fps", 5}}, {}, {}, {"gop-size=15"}, {}},
        ArgCase{"fps10", {{"fps", 10}}, {}, {}, {"gop-size=20"}, {}},
        ArgCase{"fps1000", {{"fps", 1000}}, {}, {}, {raw(1920, 1080, 240), "gop-size=480"}, {}},
        ArgCase{"fpsAsText", {{"fps", "30"}}, {}, {}, {raw(1920, 1080, 60)}, {}},
        ArgCase{"bitrateLow", {{"bitrate", 100}}, {}, {}, {"bitrate=500"}, {}},
        ArgCase{"bitrateHigh", {{"bitrate", 60000000}}, {}, {}, {"bitrate=50000"}, {}},
        ArgCase{"bitrateHuge", {{"bitrate", 18446744073709551615ULL}}, {}, {}, {"bitrate=8000"}, {}},
        ArgCase{"qualityPreset",
                {{"preset", "Quality"}},
                {},
                {},
                {"rc-mode=vbr", "bitrate=8000", "max-bitrate=12000"},
                {}},
        ArgCase{"oddKbpsRoundsUp",
                {{"preset", "quality"}, {"bitrate", 501000}},
                {},
                {},
                {"bitrate=501", "max-bitrate=752"},
                {}},
        ArgCase{"paddedPreset", {{"preset", " quality"}}, {}, {}, {"rc-mode=cbr"}, {"rc-mode=vbr"}},
        ArgCase{"rcEnvWins",
                {{"preset", "quality"}},
                {{"WRENHOLD_WHIP_RC", " CBR "}},
                {},
                {"rc-mode=cbr"},
                {"max-bitrate=12000"}},
        ArgCase{"rcEnvUnusable",
                {{"preset", "quality"}},
                {{"WRENHOLD_WHIP_RC", "fast"}},
                {},
                {"rc-mode=vbr"},
                {}},
        ArgCase{"profileMain", {{"h264Profile", " Main "}}, {}, {}, {caps("main"), "cabac=true"}, {}},
        ArgCase{
            "profileBaseline", {{"h264Profile", "baseline"}}, {}, {}, {caps("baseline"), "cabac=false"}, {}},
        ArgCase{"profileConstrained",
                {{"h264Profile", "constrained-baseline"}},
                {},
                {},
                {caps("constrained-baseline"), "cabac=false"},
                {}},
        ArgCase{"profileUnknown", {{"h264Profile", "foo"}}, {}, {}, {caps("high"), "cabac=true"}, {}},
        ArgCase{"profileEnvEmptyWins",
                {{"h264Profile", "main"}},
                {{"WRENHOLD_WHIP_H264_PROFILE", ""}},
                {},
                {caps("high")},
                {}},
        ArgCase{"profileEnv",
                {},
                {{"WRENHOLD_WHIP_H264_PROFILE", "BASELINE"}},
                {},
                {caps("baseline"), "cabac=false"},
                {}},
        ArgCase{"encoderRequested",
                {{"videoEncoder", "mfh264enc"}},
                {},
                {"nvh264enc", "amfh264enc", "mfh264enc"},
                {"mfh264enc"},
                {"nvh264enc"}},
        ArgCase{"encoderNotInstalled",
                {{"videoEncoder", "mfh264enc"}},
                {},
                {"nvh264enc"},
                {"nvh264enc"},
                {"mfh264enc"}},
        ArgCase{"encoderUnknown",
                {{"videoEncoder", "x264enc"}},
                {},
                {"amfh264enc", "mfh264enc"},
                {"amfh264enc"},
                {"x264enc"}},
        ArgCase{"encoderEnv",
                {{"videoEncoder", "mfh264enc"}},
                {{"WRENHOLD_WHIP_VIDEO_ENCODER", " AMFH264ENC "}},
                {"nvh264enc", "amfh264enc", "mfh264enc"},
                {"amfh264enc"},
                {"mfh264enc"}},
        ArgCase{"noEncoderStillNamesNvenc", {}, {}, {"none-installed"}, {"nvh264enc"}, {}},
        ArgCase{"monitorIndexMember",
                {{"monitorIndex", 3}, {"sourceId", "screen:1:0"}},
                {},
                {},
                {"monitor-index=3"},
                {}},
        ArgCase{"monitorIndexFractional",
                {{"monitorIndex", 2.5}, {"sourceId", "screen:1:0"}},
                {},
                {},
                {"monitor-index=1"},
                {}},
        ArgCase{"monitorNegative", {{"sourceId", "screen:-2:0"}}, {}, {}, {"monitor-index=-2"}, {}},
        ArgCase{"monitorGarbage", {{"sourceId", "screen:1a:0"}}, {}, {}, {"monitor-index=0"}, {}},
        ArgCase{"monitorTooLarge", {{"sourceId", "screen:2147483648:0"}}, {}, {}, {"monitor-index=0"}, {}},
        ArgCase{"monitorFromWindowId", {{"sourceId", "window:5:0"}}, {}, {}, {"monitor-index=0"}, {}}));

// Full encoder segments: the three spellings of variable rate and B-frames.
struct EncoderCase {
    std::string encoder;
    bool quality;
    // From the element's name up to, but not including, the "!" behind it.
    Arguments segment;
};
void PrintTo(const EncoderCase& c, std::ostream* out) { *out << c.encoder << (c.quality ? "-vbr" : "-cbr"); }

class ScreensharePipelineEncoder : public ::testing::TestWithParam<EncoderCase> {};

TEST_P(ScreensharePipelineEncoder, WritesTheEncodersOwnProperties) {
    const auto& c = GetParam();
    Builder builder(windows_profile(), {c.encoder});
    Json options = base_options();
    if (c.quality) options["preset"] = "quality";
    auto args = builder.args(options);
    // The encoder starts at 26: the monitor source takes 5 arguments and the stretch up to the
    // encoder 21.
    Arguments segment(args.begin() + 26, args.begin() + 26 + static_cast<long>(c.segment.size()));
    EXPECT_EQ(segment, c.segment);
    // Shows that the segment ends here and the encoder got no further properties.
    EXPECT_EQ(args[26 + c.segment.size()], "!");
}

// Each encoder spells variable rate its own way: vbr, lcvbr and pcvbr. The ceiling max-bitrate
// appears only together with variable rate.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreensharePipelineEncoder,
    ::testing::Values(
        EncoderCase{"nvh264enc",
                    true,
                    {"nvh264enc", "rc-mode=vbr", "bitrate=8000", "max-bitrate=12000", "gop-size=120",
                     "bframes=0", "zerolatency=true", "repeat-sequence-header=true", "cabac=true"}},
        EncoderCase{"amfh264enc",
                    false,
                    {"amfh264enc", "usage=ultra-low-latency", "rate-control=cbr", "bitrate=8000",
                     "gop-size=120", "b-frames=0", "cabac=true", "aud=true"}},
        EncoderCase{"amfh264enc",
                    true,
                    {"amfh264enc", "usage=ultra-low-latency", "rate-control=lcvbr", "bitrate=8000",
                     "max-bitrate=12000", "gop-size=120", "b-frames=0", "cabac=true", "aud=true"}},
        EncoderCase{
            "mfh264enc",
            false,
            {"mfh264enc", "low-latency=true", "rc-mode=cbr", "bitrate=8000", "gop-size=120", "cabac=true"}},
        EncoderCase{"mfh264enc",
                    true,
                    {"mfh264enc", "low-latency=true", "rc-mode=pcvbr", "bitrate=8000", "max-bitrate=12000",
                     "gop-size=120", "cabac=true"}}));

struct EndpointCase {
    std::string name;
    // Replaces the whole whip member, so the base URL and key play no part in the case.
    Json whip;
    std::string endpoint_arg;  // empty: the build fails with "Missing WHIP endpoint."
};
void PrintTo(const EndpointCase& c, std::ostream* out) { *out << c.name; }

class ScreensharePipelineEndpoint : public ::testing::TestWithParam<EndpointCase> {};

TEST_P(ScreensharePipelineEndpoint, BuildsOneQuotedValue) {
    const auto& c = GetParam();
    Builder builder;
    Json options = base_options();
    options["whip"] = c.whip;
    if (c.endpoint_arg.empty()) {
        EXPECT_EQ(builder.error(options), "Missing WHIP endpoint.");
    } else {
        EXPECT_EQ(builder.args(options).back(), c.endpoint_arg);
    }
}

// URL and key are trimmed, trailing slashes go, and the key is appended percent-encoded byte by
// byte, so é becomes %C3%A9. A URL whose last segment already is the key stays as it is. Quotes
// and backslashes are escaped, which keeps " ! fakesink" inside the quoted value instead of
// starting a new element. A URL that is empty after trimming, or not text, counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreensharePipelineEndpoint,
    ::testing::Values(EndpointCase{"keyAppended",
                                   {{"url", " https://m.example/w// "}, {"streamKey", " a b "}},
                                   "whip-endpoint=\"https://m.example/w/a%20b\""},
                      EndpointCase{"keyAlreadyInUrl",
                                   {{"url", "https://m.example/w/a b"}, {"streamKey", "a b"}},
                                   "whip-endpoint=\"https://m.example/w/a b\""},
                      EndpointCase{
                          "noKey", {{"url", "https://m.example/w"}}, "whip-endpoint=\"https://m.example/w\""},
                      EndpointCase{"keyNotText",
                                   {{"url", "https://m.example/w"}, {"streamKey", 12}},
                                   "whip-endpoint=\"https://m.example/w\""},
                      EndpointCase{"keyBytesEncoded",
                                   {{"url", "https://m.example/w"}, {"streamKey", "é/?\"!~._-"}},
                                   "whip-endpoint=\"https://m.example/w/%C3%A9%2F%3F%22%21~._-\""},
                      EndpointCase{"urlCannotAddElements",
                                   {{"url", "https://m.example/w\" ! fakesink \\"}},
                                   "whip-endpoint=\"https://m.example/w\\\" ! fakesink \\\\\""},
                      EndpointCase{"emptyUrl", {{"url", " / "}, {"streamKey", "k"}}, ""},
                      EndpointCase{"urlNotText", {{"url", 5}}, ""},
                      EndpointCase{"whipNotObject", "https://m.example/w", ""}));

struct ModeCase {
    std::string name;
    Json patch;
    std::string error;  // empty: the build succeeds
    Arguments source;   // the expected source segment when it does
};
void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class ScreensharePipelineMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ScreensharePipelineMode, PicksTheSourceOrFails) {
    const auto& c = GetParam();
    Builder builder;
    auto options = with(base_options(), c.patch);
    if (!c.error.empty()) {
        EXPECT_EQ(builder.error(options), c.error);
        return;
    }
    auto args = builder.args(options);
    EXPECT_EQ(Arguments(args.begin(), args.begin() + static_cast<long>(c.source.size())), c.source);
    // The separator right after the source shows that no property beyond the expected ones was
    // added.
    EXPECT_EQ(args[c.source.size()], "!");
}

const std::string kWindowError = "Window capture requires a window:<hwnd> source id.";
const std::string kLabelError = "GStreamer device capture requires a device label.";

// Window ids are strict where monitor ids fall back: zero, a negative number and
// 18446744073709551616, one past the 64-bit range, are refused, while a leading plus is accepted
// and dropped. For devices the path beats the label and the label beats the source name. A label
// that is present but blank or not text fails and does not fall through to the name. Mode names
// are case-sensitive, and a mode that is not text counts as absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreensharePipelineMode,
    ::testing::Values(
        ModeCase{"window",
                 {{"captureMode", "window-wgc"}, {"sourceId", "window:+132456:0"}},
                 "",
                 {"d3d11screencapturesrc", "capture-api=wgc", "window-handle=132456",
                  "window-capture-mode=default", "show-cursor=true", "do-timestamp=true"}},
        ModeCase{"windowZero", {{"captureMode", "window-wgc"}, {"sourceId", "window:0:0"}}, kWindowError, {}},
        ModeCase{"windowFromScreenId",
                 {{"captureMode", "window-wgc"}, {"sourceId", "screen:1:0"}},
                 kWindowError,
                 {}},
        ModeCase{
            "windowSigned", {{"captureMode", "window-wgc"}, {"sourceId", "window:-5:0"}}, kWindowError, {}},
        ModeCase{"windowOverflow",
                 {{"captureMode", "window-wgc"}, {"sourceId", "window:18446744073709551616:0"}},
                 kWindowError,
                 {}},
        ModeCase{"windowNoId", {{"captureMode", "window-wgc"}, {"sourceId", nullptr}}, kWindowError, {}},
        ModeCase{"deviceByName",
                 {{"captureMode", "device-dshow"}, {"sourceName", "Cam \"X\" \\ Y"}},
                 "",
                 {"mfvideosrc", "device-name=\"Cam \\\"X\\\" \\\\ Y\"", "do-timestamp=true"}},
        ModeCase{"deviceLabelWins",
                 {{"captureMode", "device-dshow"}, {"deviceLabel", "Capture A"}, {"sourceName", "Other"}},
                 "",
                 {"mfvideosrc", "device-name=\"Capture A\"", "do-timestamp=true"}},
        ModeCase{"deviceByPath",
                 {{"captureMode", "device-dshow"},
                  {"deviceLabel", "Capture A"},
                  {"devicePath", " \\\\?\\usb#vid \"1\" "}},
                 "",
                 {"mfvideosrc", "device-path=\"\\\\\\\\?\\\\usb#vid \\\"1\\\"\"", "do-timestamp=true"}},
        ModeCase{"deviceBlankLabel",
                 {{"captureMode", "device-dshow"}, {"deviceLabel", "   "}, {"sourceName", "Cam"}},
                 kLabelError,
                 {}},
        ModeCase{"deviceLabelNotText",
                 {{"captureMode", "device-dshow"}, {"deviceLabel", 3}, {"sourceName", "Cam"}},
                 kLabelError,
                 {}},
        ModeCase{"modeCase",
                 {{"captureMode", "MONITOR-DXGI"}},
                 "Unsupported GStreamer capture mode: MONITOR-DXGI",
                 {}},
        ModeCase{"modeNotText",
                 {{"captureMode", 7}},
                 "",
                 {"d3d11screencapturesrc", "capture-api=dxgi", "monitor-index=0", "show-cursor=true",
                  "do-timestamp=true"}}));

TEST(ScreensharePipeline, EndpointIsCheckedBeforeTheMode) {
    Builder builder;
    // The mode is wrong as well, so the message shows which check comes first. Null options reach
    // the same error and do not throw.
    EXPECT_EQ(builder.error({{"captureMode", "bogus"}}), "Missing WHIP endpoint.");
    EXPECT_EQ(builder.error(nullptr), "Missing WHIP endpoint.");
}

TEST(ScreensharePipeline, WindowAudioFollowsTheWindowsProcess) {
    Builder builder;
    builder.desktop->process = 4242;
    auto options = with(base_options(),
                        {{"captureMode", "window-wgc"}, {"sourceId", "window:77:0"}, {"includeAudio", true}});
    auto args = builder.args(options);
    EXPECT_EQ(builder.desktop->looked_up, std::vector<std::uint64_t>{77});
    // The window source has 6 arguments where the monitor source has 5, so the video part is 50
    // long and audio begins at index 50.
    Arguments audio(args.begin() + 50, args.end());
    EXPECT_EQ(audio,
              concat({"wasapi2src", "loopback=true", "low-latency=true", "provide-clock=false",
                      "do-timestamp=true", "slave-method=resample", "latency-time=10000",
                      "buffer-time=200000", "loopback-mode=include-process-tree", "loopback-target-pid=4242"},
                     kAudioTail));

    // The owner of the window can no longer be found. Audio is then left out altogether, and the
    // build still succeeds.
    builder.desktop->process.reset();
    args = builder.args(options);
    EXPECT_EQ(args.back(), kEndpointArg) << "no system audio in place of the window's";
}

TEST(ScreensharePipeline, AudioLabelAloneAddsTheAudioBranch) {
    Builder builder;
    // A label asks for audio even though includeAudio is false; a label of blanks does not.
    auto args = builder.args(with(base_options(), {{"includeAudio", false}, {"audioDeviceLabel", "Mic"}}));
    EXPECT_EQ(args.back(), "whip.");
    EXPECT_EQ(builder.args(with(base_options(), {{"audioDeviceLabel", "  "}})).back(), kEndpointArg);
}

TEST(ScreensharePipeline, EncoderListIsProbedOncePerMinute) {
    Builder builder;
    builder.args(base_options());
    builder.clock.now += 59'999;
    // The encoder list is 59,999 ms old and still served, so the probe has been asked once. One
    // more millisecond makes it a full minute and the probe is asked again.
    builder.args(base_options());
    EXPECT_EQ(builder.probe->count("nvh264enc"), 1u);
    builder.clock.now += 1;
    builder.args(base_options());
    EXPECT_EQ(builder.probe->count("nvh264enc"), 2u);
}

TEST(ScreensharePipeline, MaskedArgumentsHideTheKey) {
    Builder builder;
    auto options = base_options();
    options["whip"]["streamKey"] = "sekrit-key";
    auto text = masked_arguments(builder.args(options));
    // Searches for a part of the key, so a partly masked value would be caught too.
    EXPECT_EQ(text.find("sekrit"), std::string::npos);
    EXPECT_TRUE(text.ends_with("timeout=8 whip-endpoint=<whip-endpoint>"));
    // The prefixed property is masked as well, and its prefix disappears from the text.
    EXPECT_EQ(masked_arguments({"a", "signaller::whip-endpoint=x"}), "a whip-endpoint=<whip-endpoint>");
}

// The Linux profile: same algorithm, X11/V4L2/PulseAudio elements.
struct LinuxBuilder : Builder {
    // Fills the environment and screens after the base constructor has made the services, which
    // works because both are read during a build. DISPLAY has to be set, or screen capture is
    // refused.
    LinuxBuilder() : Builder(linux_profile(), {"x264enc"}) {
        launcher = "/nowhere/bin/gst-launch-1.0";
        environment.values["DISPLAY"] = ":0";
        desktop->screens = {{0, 0, 1920, 1080, true}, {1920, 56, 1280, 1024, false}};
    }
};

TEST(ScreensharePipelineLinux, MonitorIsCapturedByItsGeometry) {
    LinuxBuilder builder;
    auto args = builder.args(with(base_options(), {{"sourceId", "screen:1:0"}, {"includeAudio", true}}));
    // The end coordinates are inclusive: 1920 + 1280 - 1 = 3199 and 56 + 1024 - 1 = 1079.
    EXPECT_EQ(Arguments(args.begin(), args.begin() + 9),
              (Arguments{"ximagesrc", "startx=1920", "starty=56", "endx=3199", "endy=1079",
                         "use-damage=false", "show-pointer=true", "do-timestamp=true", "!"}));
    // The X11 monitor source takes 8 arguments and the stretch up to the encoder 21, so the
    // encoder starts at 29 on Linux.
    Arguments encoder(args.begin() + 29, args.begin() + 37);
    EXPECT_EQ(encoder, (Arguments{"x264enc", "tune=zerolatency", "speed-preset=veryfast", "pass=cbr",
                                  "bitrate=8000", "key-int-max=120", "bframes=0", "cabac=true"}));
    auto audio = std::find(args.begin(), args.end(), "pulsesrc");
    ASSERT_NE(audio, args.end());
    EXPECT_EQ(Arguments(audio, audio + 7),
              (Arguments{"pulsesrc", "device=@DEFAULT_MONITOR@", "provide-clock=false", "do-timestamp=true",
                         "slave-method=resample", "latency-time=10000", "buffer-time=200000"}));
    EXPECT_EQ(args.back(), "whip.");
}

TEST(ScreensharePipelineLinux, RefusesWhatItCannotCaptureFaithfully) {
    LinuxBuilder builder;
    // Two screens exist, 0 and 1. An index past them is an error and not a fallback to the first
    // screen.
    EXPECT_EQ(builder.error(with(base_options(), {{"sourceId", "screen:2:0"}})),
              "Monitor 2 was not found on the X display.");
    // DISPLAY is still set here, so the session type alone causes the refusal.
    builder.environment.values["XDG_SESSION_TYPE"] = "wayland";
    EXPECT_EQ(builder.error(base_options()), "Native screen capture is not supported on a Wayland session.");
    EXPECT_EQ(
        builder.error(with(base_options(), {{"captureMode", "window-wgc"}, {"sourceId", "window:9:0"}})),
        "Native screen capture is not supported on a Wayland session.");
    // Removes the session type together with DISPLAY, so the next error is about the missing
    // display and not about Wayland.
    builder.environment.values.clear();
    EXPECT_EQ(builder.error(base_options()),
              "Native screen capture needs an X11 display and DISPLAY is not set.");
}

TEST(ScreensharePipelineLinux, WindowAndDeviceSources) {
    LinuxBuilder builder;
    // The window's process could be found, so its absence is not what keeps the audio branch away
    // below.
    builder.desktop->process = 99;
    auto args = builder.args(
        with(base_options(),
             {{"captureMode", "window-wgc"}, {"sourceId", "window:4194311:0"}, {"includeAudio", true}}));
    EXPECT_EQ(Arguments(args.begin(), args.begin() + 5),
              (Arguments{"ximagesrc", "xid=4194311", "use-damage=false", "show-pointer=true",
                         "do-timestamp=true"}));
    // timeout=8 is the last property of whipsink on Linux, where the endpoint is not among the
    // arguments. Nothing after it means no audio branch.
    EXPECT_EQ(args.back(), "timeout=8") << "PulseAudio cannot isolate one window's sound";

    args = builder.args(
        with(base_options(),
             {{"captureMode", "device-dshow"}, {"deviceLabel", "Cam"}, {"devicePath", "/dev/video0"}}));
    EXPECT_EQ(Arguments(args.begin(), args.begin() + 3),
              (Arguments{"v4l2src", "device=\"/dev/video0\"", "do-timestamp=true"}));
    // The label that is enough on Windows does not do here, since v4l2src opens a device by its
    // path.
    EXPECT_EQ(builder.error(with(base_options(), {{"captureMode", "device-dshow"}, {"deviceLabel", "Cam"}})),
              "GStreamer device capture requires a device path on Linux.");
}

TEST(ScreensharePipelineLinux, EncoderPreferenceAndVariableRate) {
    LinuxBuilder builder;
    builder.probe->present_ = {"vaapih264enc", "x264enc"};
    auto args = builder.args(with(base_options(), {{"preset", "quality"}}));
    // Both encoders are present and the hardware one is taken. Its variable rate is written
    // without a separate ceiling, so 8000 stands alone.
    EXPECT_EQ(Arguments(args.begin() + 29, args.begin() + 36),
              (Arguments{"vaapih264enc", "rate-control=vbr", "bitrate=8000", "keyframe-period=120",
                         "max-bframes=0", "cabac=true", "aud=true"}));
    // Lets the remembered encoder list expire; otherwise the second build would still choose
    // vaapih264enc.
    builder.clock.now += 60'000;
    builder.probe->present_ = {"x264enc"};
    args = builder.args(with(base_options(), {{"preset", "quality"}, {"h264Profile", "baseline"}}));
    // With pass=qual the single bitrate property carries the ceiling, 8000 * 1.5 = 12000, and not
    // the target rate.
    EXPECT_EQ(Arguments(args.begin() + 29, args.begin() + 37),
              (Arguments{"x264enc", "tune=zerolatency", "speed-preset=veryfast", "pass=qual", "bitrate=12000",
                         "key-int-max=120", "bframes=0", "cabac=false"}));
}

// The command line of a process is readable by every local user; the
// endpoint holds the stream key, so on Linux it goes to the launcher's
// environment only.
TEST(ScreensharePipelineLinux, TheEndpointTravelsInTheEnvironmentNotTheArguments) {
    LinuxBuilder builder;
    // Audio is included so that the arguments of both branches are searched for the key.
    auto plan = builder.plan(with(base_options(), {{"includeAudio", true}}));
    for (const auto& argument : plan.arguments) {
        EXPECT_EQ(argument.find("k1"), std::string::npos) << argument;
        EXPECT_FALSE(argument.starts_with("whip-endpoint=")) << argument;
    }
    // The sink must still be there, or the loop above would pass on a pipeline that sends nothing.
    EXPECT_NE(std::find(plan.arguments.begin(), plan.arguments.end(), "whipsink"), plan.arguments.end());
    // The value is the bare URL, without the quotes that the launcher's argument syntax needs.
    EXPECT_EQ(
        plan.environment,
        (std::map<std::string, std::string>{{"WRENHOLD_WHIP_ENDPOINT", "https://media.example/whip/k1"}}));

    Builder windows;
    auto windows_plan = windows.plan(base_options());
    EXPECT_TRUE(windows_plan.environment.empty());
    EXPECT_EQ(windows_plan.arguments.back(), kEndpointArg) << "the Windows argument list stays as it is";
}

// A window source sent without a capture mode must not share the whole first
// monitor instead.
TEST(ScreensharePipeline, AMissingCaptureModeFollowsTheSourceId) {
    struct Case {
        Json mode;  // null: no member
        std::string source_id;
        std::string expected;
    };
    // A mode that is not text, here 7, is treated like a missing one and the source id decides. A
    // mode given as text stands, even beside a window id, and an empty id means a monitor.
    const Case cases[] = {
        {nullptr, "window:4194311:0", "window-wgc"},    {7, "window:4194311:0", "window-wgc"},
        {nullptr, "screen:1:0", "monitor-dxgi"},        {nullptr, "", "monitor-dxgi"},
        {"monitor-dxgi", "window:5:0", "monitor-dxgi"},
    };
    for (const auto& c : cases) {
        Json options = {{"sourceId", c.source_id}, {"whip", {{"url", "https://m.example/w"}}}};
        // Leaves the member out altogether for null, so the case tests absence and not a null
        // value.
        if (!c.mode.is_null()) options["captureMode"] = c.mode;
        EXPECT_EQ(capture_mode(options), c.expected) << options.dump();
    }
    // The same rule has to hold through a whole build: with no mode given, the window's handle
    // reaches the source element under both profiles.
    Builder windows;
    auto args = windows.args({{"sourceId", "window:4194311:0"}, {"whip", {{"url", "https://m.example/w"}}}});
    EXPECT_EQ(Arguments(args.begin(), args.begin() + 3),
              (Arguments{"d3d11screencapturesrc", "capture-api=wgc", "window-handle=4194311"}));
    LinuxBuilder linux;
    args = linux.args({{"sourceId", "window:4194311:0"}, {"whip", {{"url", "https://m.example/w"}}}});
    EXPECT_EQ(Arguments(args.begin(), args.begin() + 2), (Arguments{"ximagesrc", "xid=4194311"}));
}

}  // namespace
}  // namespace wrenhold::screenshare
