/*
 * Checks how audio devices are read from device monitor text, scored against a label, cached, and
 * turned into pipeline arguments. The parsing and scoring tests work on text alone, mostly from
 * sample files. The later ones run real shell scripts that stand in for the device monitor, with a
 * fake clock so that cache expiry needs no waiting. The last test goes through the whole service,
 * from a capture request to the finished argument list.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "screenshare/tests/built_paths.hpp"
#include "screenshare/tests/screenshare_fakes.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::screenshare {
namespace {

using testing::FakeClock;
using testing::MapEnvironment;
using testing::TempDir;
using testing::write_script;

std::string sample(const std::string& name) {
    // Binary mode hands the parser the file's exact bytes, line endings included.
    std::ifstream in(testing::samples_folder() / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// With the C++ escapes resolved, the text starts with \\?\SWD#. The split literal is one string.
const std::string kMicId =
    "\\\\?\\SWD#MMDEVAPI#{0.0.1.00000000}.{6c3b1f0e-2a8c-4f44-9a0b-0d1f6a7e8b01}#{2eef81be-33fa-4800-9670-"
    "1cd474972c3f}";

TEST(ScreenshareAudioDevices, ParsesTheWindowsDeviceMonitorSample) {
    auto devices = parse_audio_devices(windows_profile(), sample("windows_audio_sources.txt"));
    ASSERT_EQ(devices.size(), 3u);

    EXPECT_EQ(devices[0].name, "Microphone (USB Audio Device)");
    EXPECT_EQ(devices[0].id, kMicId);
    EXPECT_EQ(devices[0].api, "wasapi2");
    EXPECT_EQ(devices[0].description, "Microphone")
        << "a value ending in \")\" loses its last \" (...\" part";
    EXPECT_FALSE(devices[0].loopback);

    // The name itself has nested brackets, "(Realtek(R) Audio)", and must come through whole: the
    // cutting of a last bracketed part applies to the description value, not to the name.
    EXPECT_EQ(devices[1].name, "Speakers (Realtek(R) Audio)");
    EXPECT_EQ(devices[1].id, "{0.0.0.00000000}.{aa11bb22-0000-4000-8000-000000000001}");
    EXPECT_TRUE(devices[1].loopback) << "\"TRUE (gboolean)\"";

    EXPECT_EQ(devices[2].name, "Digital Audio Interface (Game Capture HD60)");
    // This device reports an actual name that differs from its display name, so the two must be
    // kept apart.
    EXPECT_EQ(devices[2].actual_name, "Game Capture HD60 Audio");
}

TEST(ScreenshareAudioDevices, ParsesARealPulseAudioDeviceMonitorOutput) {
    auto devices = parse_audio_devices(linux_profile(), sample("linux_pulse_audio_sources.txt"));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].name, "Monitor of Null Output");
    EXPECT_EQ(devices[0].id, "test.monitor");
    EXPECT_EQ(devices[0].description, "Monitor of Null Output");
    EXPECT_TRUE(devices[0].loopback);

    // Text without a matching audio source gives an empty list and not an error.
    EXPECT_TRUE(parse_audio_devices(linux_profile(), sample("linux_no_video_sources.txt")).empty());
    EXPECT_TRUE(parse_audio_devices(windows_profile(), sample("linux_pulse_audio_sources.txt")).empty())
        << "the Windows profile reads ids only from device.id";
}

TEST(ScreenshareAudioDevices, ReadsEscapedPulseLaunchLines) {
    auto devices = parse_audio_devices(linux_profile(),
                                       "Device found:\n name  : USB Mic\n class : Audio/Source\n"
                                       " gst-launch-1.0 pulsesrc device=\"alsa input\\\"x\" ! ...\n"
                                       "Device found:\n name  : Other\n class : Audio/Source\n"
                                       " gst-launch-1.0 pulsesrc device=alsa\\ in ! ...\n");
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].id, "alsa input\"x");
    EXPECT_EQ(devices[1].id, "alsa in");
}

struct ScoreCase {
    std::string name;
    std::string label;
    std::vector<int> scores;  // for the three devices of the Windows sample
    // Index into the sample's devices; nullopt when no device may match.
    std::optional<std::size_t> match;
};
// GoogleTest finds this by argument-dependent lookup and shows the case name in place of raw
// bytes.
void PrintTo(const ScoreCase& c, std::ostream* out) { *out << c.name; }

class ScreenshareAudioScore : public ::testing::TestWithParam<ScoreCase> {};

// Checks each device's score first and the chosen device second, so a failure tells whether the
// scoring or the choice went wrong. Names are compared because they differ between the three
// devices.
TEST_P(ScreenshareAudioScore, ScoresAndMatches) {
    const auto& c = GetParam();
    auto devices = parse_audio_devices(windows_profile(), sample("windows_audio_sources.txt"));
    ASSERT_EQ(devices.size(), 3u);
    std::vector<int> scores;
    for (const auto& device : devices) scores.push_back(audio_device_score(device, c.label));
    EXPECT_EQ(scores, c.scores);
    auto match = match_audio_device(devices, c.label);
    if (c.match) {
        ASSERT_TRUE(match.has_value());
        EXPECT_EQ(match->name, devices[*c.match].name);
    } else {
        EXPECT_FALSE(match.has_value());
    }
}

// The highest score wins: an id match gives 200 even in other letter case, an equal name 125. For
// "audio" the scores are 75, 70 and 75, and the expected index 2 fixes that a tie goes to the
// later device. Where all scores are 0, as for a label of only "(default)" and punctuation, there
// is no match instead of the first device.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenshareAudioScore,
    ::testing::Values(
        ScoreCase{"exactName", "Microphone (USB Audio Device)", {125, 0, 0}, 0},
        ScoreCase{"defaultPrefix", "Default - Microphone (USB Audio Device) (default)", {125, 0, 0}, 0},
        ScoreCase{
            "byIdIgnoringCase", "{0.0.0.00000000}.{AA11BB22-0000-4000-8000-000000000001}", {0, 200, 0}, 1},
        ScoreCase{"descriptionEqualOnLoopback", "speakers", {0, 120, 0}, 1},
        ScoreCase{"containedInName", "Game Capture HD60", {0, 0, 75}, 2},
        ScoreCase{"tieGoesToLater", "audio", {75, 70, 75}, 2},
        ScoreCase{"emptyNamesMatchNothing", "Nothing Alike", {0, 0, 0}, std::nullopt},
        ScoreCase{"punctuationOnly", " (default) -- ", {0, 0, 0}, std::nullopt}));

// A launcher folder whose device monitor prints what the test says.
struct MonitorFolder {
    explicit MonitorFolder(const std::string& body) {
        launcher = temp.path() / "bin" / "gst-launch-1.0.exe";
        write_script(launcher, "exit 0\n");
        // The script sits beside the launcher, where the list is expected to look for it. It logs
        // its run before the body starts, so a body that exits early or fails is counted too.
        write_script(temp.path() / "bin" / "gst-device-monitor-1.0.exe",
                     "echo run >> \"" + (temp.path() / "runs").string() + "\"\n" + body);
    }
    // One line per run. Before the first run the file does not exist, and the unreadable stream
    // counts as 0.
    int runs() const {
        std::ifstream in(temp.path() / "runs");
        return static_cast<int>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
    }
    TempDir temp;
    std::filesystem::path launcher;
};

TEST(ScreenshareAudioDevices, ReadsOutputAndErrorOfTheDeviceMonitorAndCachesIt) {
    // The script fails unless its first argument is Audio/Source, so the test also fixes that
    // argument. Mic A goes to standard output and Mic B to standard error; both must be found, in
    // that order.
    MonitorFolder folder(
        "[ \"$1\" = Audio/Source ] || exit 3\n"
        "printf 'Device found:\\n name  : Mic A\\n class : Audio/Source\\n device.id = a\\n'\n"
        "printf 'Device found:\\n name  : Mic B\\n class : Audio/Source\\n device.id = b\\n' >&2\n");
    posix::PosixProcessLauncher processes;
    MapEnvironment environment;
    FakeClock clock;
    AudioDeviceList list(windows_profile(), processes, environment, clock);

    auto devices = list.devices(folder.launcher);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].id, "a");
    EXPECT_EQ(devices[1].id, "b");
    // At 14,999 ms the answer is still cached and the run count stays 1. One more millisecond
    // makes 15,000, and the monitor runs again.
    clock.now += 14'999;
    list.devices(folder.launcher);
    EXPECT_EQ(folder.runs(), 1);
    clock.now += 1;
    list.devices(folder.launcher);
    EXPECT_EQ(folder.runs(), 2);
}

TEST(ScreenshareAudioDevices, AFailingDeviceMonitorGivesNoDevicesAndIsCachedToo) {
    // The output holds a valid device, but exit code 1 must outweigh it. The second call at the
    // same time is answered from the cache, so the count stays at 1.
    MonitorFolder folder(
        "printf 'Device found:\\n name  : Mic\\n class : Audio/Source\\n device.id = a\\n'\nexit 1\n");
    posix::PosixProcessLauncher processes;
    MapEnvironment environment;
    FakeClock clock;
    AudioDeviceList list(windows_profile(), processes, environment, clock);
    EXPECT_TRUE(list.devices(folder.launcher).empty());
    EXPECT_TRUE(list.devices(folder.launcher).empty());
    EXPECT_EQ(folder.runs(), 1);

    // A new list starts with an empty cache, so this result comes from the missing program and not
    // from the failure above.
    AudioDeviceList missing(windows_profile(), processes, environment, clock);
    EXPECT_TRUE(missing.devices("/nowhere/bin/gst-launch-1.0.exe").empty());
}

// The monitor script prints the Windows sample, so the label travels through listing, matching and
// argument building together.
TEST(ScreenshareAudioDevices, DeviceModeAudioUsesTheMatchedDevice) {
    MonitorFolder folder("/bin/cat \"" + (testing::samples_folder() / "windows_audio_sources.txt").string() +
                         "\"\n");
    posix::PosixProcessLauncher processes;
    MapEnvironment environment;
    FakeClock clock;
    ScreenshareServices services(
        ScreenshareDeps{windows_profile(), processes, environment, clock, testing::no_folders(),
                        std::make_unique<testing::CountingProbe>(std::set<std::string>{}),
                        std::make_unique<testing::FakeDesktop>()});
    // The label has spaces around it and equals the second device's description, so that device's
    // id is expected, with loopback on.
    Json options = {{"captureMode", "device-dshow"},
                    {"deviceLabel", "Game Capture HD60"},
                    {"audioDeviceLabel", " Speakers "},
                    {"whip", {{"url", "https://m.example/w"}}}};
    auto args = services.pipeline().build(folder.launcher, options);
    ASSERT_TRUE(args.ok()) << args.error().message;
    auto audio = std::find(args->begin(), args->end(), "wasapi2src");
    // Stops here if the source is absent, because the offsets below would read past the end.
    ASSERT_NE(audio, args->end());
    EXPECT_EQ(*(audio + 1), "device=\"{0.0.0.00000000}.{aa11bb22-0000-4000-8000-000000000001}\"");
    EXPECT_EQ(*(audio + 2), "loopback=true");
    EXPECT_EQ(*(audio + 3), "low-latency=true");

    options["audioDeviceLabel"] = "Nothing Alike";
    args = services.pipeline().build(folder.launcher, options);
    ASSERT_TRUE(args.ok());
    // With no audio branch after it, the sink's endpoint is the last argument.
    EXPECT_TRUE(args->back().starts_with("whip-endpoint=")) << "no match, no audio branch";
}

}  // namespace
}  // namespace wrenhold::screenshare
