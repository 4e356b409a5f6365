/*
 * Checks the lists a user picks from: screens and windows, video capture devices, and graphics
 * adapters with their encoders. Many tests hand literal text or structs to a parsing function and
 * compare the resulting JSON. The two cached lists are driven by a FakeClock and by counting how
 * often the work behind them is done. The device monitor runs as a shell script, and the DRM cards
 * are read from a folder tree built for the test.
 */
#include <gtest/gtest.h>

#include "screenshare/desktop_sources.hpp"
#include "screenshare/gpu_list.hpp"
#include "screenshare/tests/screenshare_fakes.hpp"
#include "screenshare/video_devices.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::screenshare {
namespace {

namespace fs = std::filesystem;
using testing::FakeClock;
using testing::TempDir;

// ---- desktop sources ----

struct KindsCase {
    std::string name;
    Json opts;
    // Screens first, then windows: {false, true} asks for windows alone.
    SourceKinds kinds;
};
// GoogleTest finds this by argument-dependent lookup, so a failing case is printed by its name.
void PrintTo(const KindsCase& c, std::ostream* out) { *out << c.name; }

class ScreenshareSourceKinds : public ::testing::TestWithParam<KindsCase> {};

TEST_P(ScreenshareSourceKinds, FollowTheTypesArray) {
    EXPECT_EQ(source_kinds(GetParam().opts), GetParam().kinds);
}

// A missing or non-array types member means both kinds. An array is taken literally: an empty one
// asks for nothing, and entries count by exact spelling, so "Screen", "screens" and 1 select
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Options, ScreenshareSourceKinds,
    ::testing::Values(KindsCase{"Null", nullptr, {true, true}},
                      KindsCase{"NoTypes", {{"thumbnailSize", {{"width", 1}}}}, {true, true}},
                      KindsCase{"TypesNotAnArray", {{"types", "window"}}, {true, true}},
                      KindsCase{"WindowsOnly", {{"types", {"window"}}}, {false, true}},
                      KindsCase{"Empty", {{"types", Json::array()}}, {false, false}},
                      KindsCase{"ExactStringsOnly", {{"types", {"Screen", "screens", 1}}}, {false, false}},
                      KindsCase{"Both", {{"types", {"window", "screen"}}}, {true, true}}),
    [](const auto& info) { return info.param.name; });

TEST(ScreenshareDesktopSources, NamesScreensAndWindows) {
    // Monitors are given as x, y, width, height and primary. Ids count from 0 and the shown names
    // from 1, so screen:0:0 is "Screen 1".
    Json screens = monitor_sources({{0, 0, 2560, 1440, true}, {2560, 0, 1920, 1080, false}});
    EXPECT_EQ(screens, Json::parse(R"([
        {"id":"screen:0:0","name":"Screen 1 (Primary) 2560x1440","thumbnail":null,"appIcon":null},
        {"id":"screen:1:0","name":"Screen 2 1920x1080","thumbnail":null,"appIcon":null}])"));
    // Titles are trimmed. Window 7 has nothing left after that and is not listed.
    Json windows = window_sources({{4194305, "  Editor \n"}, {7, "   "}});
    EXPECT_EQ(windows,
              Json::parse(R"([{"id":"window:4194305:0","name":"Editor","thumbnail":null,"appIcon":null}])"));
}

TEST(ScreenshareDesktopSources, RemembersOneRequestKindForFiveSeconds) {
    FakeClock clock;
    std::vector<SourceKinds> computed;
    // The callback returns its own call number, so the value of a list tells which computation it
    // came from.
    DesktopSources sources(clock, [&](SourceKinds kinds) {
        computed.push_back(kinds);
        return Json::array({computed.size()});
    });
    const Json windows = {{"types", {"window"}}};
    EXPECT_EQ(sources.list(windows), Json::array({1}));
    clock.now += 4999;
    EXPECT_EQ(sources.list(windows), Json::array({1}));
    // A null request means both kinds and overwrites the slot. The next windows request has to
    // compute again, although its earlier answer was not yet five seconds old.
    EXPECT_EQ(sources.list(nullptr), Json::array({2})) << "another kind replaces the one slot";
    EXPECT_EQ(sources.list(windows), Json::array({3}));
    // The third answer is now exactly 5000 ms old, which already counts as expired; at 4999 ms the
    // first one was still served.
    clock.now += 5000;
    EXPECT_EQ(sources.list(windows), Json::array({4}));
    EXPECT_EQ(computed.size(), 4u);
}

TEST(ScreenshareDesktopSources, ReadsTheListingScriptsOutput) {
    // Builds a process that ended with the given exit code and output, with an empty error stream.
    auto done = [](int code, std::string out) -> Result<platform::CompletedProcess> {
        return platform::CompletedProcess{{code, std::nullopt}, std::move(out), ""};
    };
    EXPECT_EQ(parse_desktop_sources_output(done(0, " {\"sources\":[{\"id\":\"screen:0:0\"}]}\r\n")),
              Json::parse(R"([{"id":"screen:0:0"}])"));
    // The output here is well-formed, so it is the exit code 1 that empties the list. Bad JSON, a
    // missing sources member and a process that failed to start end the same way: with an empty
    // array and no error for the caller.
    EXPECT_EQ(parse_desktop_sources_output(done(1, "{\"sources\":[1]}")), Json::array());
    EXPECT_EQ(parse_desktop_sources_output(done(0, "not json")), Json::array());
    EXPECT_EQ(parse_desktop_sources_output(done(0, "{\"other\":[1]}")), Json::array());
    EXPECT_EQ(parse_desktop_sources_output(Result<platform::CompletedProcess>(fail("no powershell"))),
              Json::array());

    const std::string script = desktop_sources_script({false, true});
    EXPECT_NE(script.find("$includeScreens = $false\n$includeWindows = $true\n"), std::string::npos);
    EXPECT_NE(script.find("GA_ROOTOWNER = 3"), std::string::npos);
    EXPECT_NE(script.find("DWMWA_CLOAKED = 14"), std::string::npos);
    // In PowerShell @($sources) stays an array even with one element, so a single source is still
    // written as a JSON list.
    EXPECT_NE(script.find("ConvertTo-Json -InputObject @{ sources = @($sources) } -Depth 4 -Compress"),
              std::string::npos);
}

// ---- video capture devices ----

TEST(ScreenshareVideoDevices, ParsesTheDeviceMonitorOutput) {
    // Mixes \r\n and \n line ends. The first name seen for a device wins, whether it comes from
    // name or device.name. The second HD Webcam is dropped as a duplicate label and the blank name
    // is dropped too, so five found devices become three.
    const std::string output =
        "Probing devices...\r\n\r\n\r\n"
        "Device found:\r\n\r\n"
        "\tname  : HD Webcam\r\n"
        "\tclass : Video/Source\r\n"
        "\tproperties:\r\n"
        "\t\tdevice.name = ignored because name came first\r\n"
        "\t\tdevice.path = /dev/video0\r\n"
        "\r\nDevice found:\r\n"
        "\t\tdevice.name = Capture Card\r\n"
        "\t\tdevice.path = /dev/video2\r\n"
        "\nDevice found:\n"
        "\tname  : HD Webcam\n"
        "\t\tdevice.path = /dev/video4\n"
        "\nDevice found:\n"
        "\tname  :    \n"
        "\nDevice found:\n"
        "\tname  : Pathless\n";
    auto devices = parse_video_devices(output);
    EXPECT_EQ(devices, (std::vector<VideoDevice>{{"HD Webcam", "/dev/video0"},
                                                 {"Capture Card", "/dev/video2"},
                                                 {"Pathless", std::nullopt}}));
    // The number in the id is the position in the filtered list: Pathless was the fifth device
    // found but gets 2.
    EXPECT_EQ(video_device_list(devices)[2],
              Json::parse(R"({"deviceId":"native-video:2","kind":"videoinput","label":"Pathless","groupId":"",
                              "devicePath":null})"));
    EXPECT_TRUE(parse_video_devices("").empty());
}

TEST(ScreenshareVideoDevices, RunsTheMonitorBesideTheLauncherAndCaches) {
    TempDir temp;
    const fs::path bin = temp.path() / "bin";
    testing::write_script(bin / "gst-launch-1.0", "exit 0\n");
    const fs::path count = temp.path() / "runs";
    // Writes one line to the runs file at each start, then fails unless the first argument is
    // Video/Source. The count thus shows how often the tool ran, and the output shows that it was
    // called correctly.
    testing::write_script(bin / "gst-device-monitor-1.0",
                          "echo x >> \"" + count.string() +
                              "\"\n[ \"$1\" = Video/Source ] || exit 1\n"
                              "printf 'Device found:\\n  name  : Cam\\n  device.path = /dev/video0\\n'\n");
    testing::MapEnvironment environment;
    FakeClock clock;
    posix::PosixProcessLauncher processes;
    std::optional<fs::path> launcher = bin / "gst-launch-1.0";
    // The launcher is asked for through a callback that refers to the local variable, so the test
    // can make GStreamer disappear and come back.
    VideoDeviceList list(linux_profile(), processes, environment, clock, [&] { return launcher; });

    Json expected = Json::parse(
        R"([{"deviceId":"native-video:0","kind":"videoinput","label":"Cam","groupId":"","devicePath":"/dev/video0"}])");
    EXPECT_EQ(list.devices(), expected);
    clock.now += 29'999;
    EXPECT_EQ(list.devices(), expected);
    auto runs = [&] {
        std::ifstream in(count);
        return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
    };
    EXPECT_EQ(runs(), 1);

    // Completes 30,000 ms since the list was read, the age at which it expires.
    clock.now += 1;
    launcher.reset();
    EXPECT_EQ(list.devices(), Json::array()) << "without GStreamer the list is empty, and cached as such";
    launcher = bin / "gst-launch-1.0";
    // The launcher is back, but the empty answer is fresh and stays in force, so the script is not
    // run again.
    EXPECT_EQ(list.devices(), Json::array());
    EXPECT_EQ(runs(), 1);
}

// ---- graphics adapters ----

struct GpuCase {
    std::string name;
    std::vector<Adapter> adapters;
    std::vector<std::string> encoders;
    // Expected entries. Adapters without a usable encoder do not appear here.
    Json gpus;
    bool has_discrete;
};
void PrintTo(const GpuCase& c, std::ostream* out) { *out << c.name; }

class ScreenshareGpuReport : public ::testing::TestWithParam<GpuCase> {};

TEST_P(ScreenshareGpuReport, ClassifiesAdapters) {
    const auto& c = GetParam();
    Json report = gpu_report(windows_profile(), c.adapters, c.encoders);
    EXPECT_EQ(report["gpus"], c.gpus);
    EXPECT_EQ(report["encoders"], Json(c.encoders));
    EXPECT_EQ(report["hasDiscrete"], c.has_discrete);
}

// Builds an expected entry. The name is used as it stands, in the id and in the label, so the
// trailing space of the Radeon adapter is kept.
Json gpu(const std::string& vendor, const std::string& name, const std::string& encoder, bool integrated) {
    return {{"id", vendor + ":" + name},
            {"label", name},
            {"vendor", vendor},
            {"encoder", encoder},
            {"integrated", integrated}};
}

const std::vector<std::string> kAll = {"nvh264enc", "amfh264enc", "mfh264enc"};

// An adapter gets its vendor's encoder and otherwise mfh264enc; with neither available it is left
// out. NVIDIA with mfh264enc alone is therefore listed, while AMD with nvh264enc alone is not.
// Intel counts as integrated unless the name is an Arc. hasDiscrete follows the entries that were
// listed, so an RTX 4070 without encoders gives false.
INSTANTIATE_TEST_SUITE_P(
    Adapters, ScreenshareGpuReport,
    ::testing::Values(
        GpuCase{"AmdIntegrated",
                {{"AMD Radeon(TM) Graphics ", "Advanced Micro Devices, Inc.", "1002"}},
                kAll,
                Json::array({gpu("amd", "AMD Radeon(TM) Graphics ", "amfh264enc", true)}),
                false},
        GpuCase{"IntelArcIsDiscrete",
                {{"Intel(R) Arc(TM) A770 Graphics", "Intel Corporation", "8086"}},
                kAll,
                Json::array({gpu("intel", "Intel(R) Arc(TM) A770 Graphics", "mfh264enc", false)}),
                true},
        GpuCase{"IntelUhdIsIntegrated",
                {{"Intel(R) UHD Graphics 770", "Intel Corporation", ""}},
                kAll,
                Json::array({gpu("intel", "Intel(R) UHD Graphics 770", "mfh264enc", true)}),
                false},
        GpuCase{"NvidiaFallsBackToMediaFoundation",
                {{"NVIDIA GeForce RTX 4070", "NVIDIA", "10DE"}},
                {"mfh264enc"},
                Json::array({gpu("nvidia", "NVIDIA GeForce RTX 4070", "mfh264enc", false)}),
                true},
        GpuCase{"VendorIdAlone",
                {{"Adapter", "", "10de"}},
                kAll,
                Json::array({gpu("nvidia", "Adapter", "nvh264enc", false)}),
                true},
        GpuCase{"BasicDisplayAdapterLeftOut",
                {{"Microsoft Basic Display Adapter", "(Standard display types)", ""}},
                kAll,
                Json::array(),
                false},
        GpuCase{
            "NoEncodersNoEntries", {{"NVIDIA GeForce RTX 4070", "NVIDIA", "10de"}}, {}, Json::array(), false},
        GpuCase{
            "NoFittingEncoder", {{"AMD Radeon RX 7900", "AMD", "1002"}}, {"nvh264enc"}, Json::array(), false},
        GpuCase{"DuplicatesOnce",
                {{"NVIDIA T400", "NVIDIA", "10de"}, {"NVIDIA T400", "NVIDIA", "10de"}},
                kAll,
                Json::array({gpu("nvidia", "NVIDIA T400", "nvh264enc", false)}),
                true}),
    [](const auto& info) { return info.param.name; });

TEST(ScreenshareGpuAdapters, ReadsTheScriptLines) {
    // Fields are split at "|" and trimmed, blank lines are skipped, and missing fields stay empty:
    // "A|B" has no vendor id.
    auto adapters = parse_adapter_lines("NVIDIA T400 | NVIDIA | 10DE\r\n\r\n  Basic Adapter\nA|B\n");
    ASSERT_EQ(adapters.size(), 3u);
    EXPECT_EQ(adapters[0].name, "NVIDIA T400");
    EXPECT_EQ(adapters[0].compatibility, "NVIDIA");
    EXPECT_EQ(adapters[0].vendor_id, "10DE");
    EXPECT_EQ(adapters[1].name, "Basic Adapter");
    EXPECT_EQ(adapters[1].compatibility, "");
    EXPECT_EQ(adapters[2].compatibility, "B");
    EXPECT_EQ(adapters[2].vendor_id, "");
    EXPECT_NE(gpu_script().find("Get-CimInstance Win32_VideoController"), std::string::npos);
}

TEST(ScreenshareGpuAdapters, FindsDrmCardsAndTheirLinuxEncoders) {
    TempDir sys;
    // Creates one card folder with the vendor and device files that Linux keeps in sysfs.
    auto card = [&](const std::string& name, const std::string& vendor, const std::string& device) {
        fs::create_directories(sys.path() / name / "device");
        std::ofstream(sys.path() / name / "device" / "vendor") << vendor << "\n";
        std::ofstream(sys.path() / name / "device" / "device") << device << "\n";
    };
    card("card1", "0x10de", "0x2184");
    card("card0", "0x8086", "0x56a0");
    // A connector, not a card: it repeats card0's ids and must not become a second adapter.
    card("card0-HDMI-A-1", "0x8086", "0x56a0");
    card("card2", "0x1234", "0x1111");
    const fs::path ids = sys.path() / "pci.ids";
    std::ofstream(ids) << "# comment\n10de  NVIDIA Corporation\n\t2184  TU116 [GeForce GTX 1660]\n"
                          "8086  Intel Corporation\n\t56a0  DG2 [Arc A770]\n\t\t1234 5678  sub\n";
    // The first id file does not exist, so the names have to come from the second. card1 was
    // created before card0, yet card0 is expected first. card2 has no entry and gets a name made
    // from its ids without the 0x.
    auto adapters = drm_adapters(sys.path(), {sys.path() / "missing.ids", ids});
    ASSERT_EQ(adapters.size(), 3u);
    EXPECT_EQ(adapters[0].name, "DG2 [Arc A770]");
    EXPECT_EQ(adapters[1].name, "TU116 [GeForce GTX 1660]");
    EXPECT_EQ(adapters[2].name, "PCI display adapter 1234:1111");

    // x264enc encodes in software, so both known cards are given vaapih264enc. card2 has an
    // unknown vendor and gets no entry.
    Json report = gpu_report(linux_profile(), adapters, {"vaapih264enc", "x264enc"});
    EXPECT_EQ(report["gpus"],
              Json::array({gpu("intel", "DG2 [Arc A770]", "vaapih264enc", false),
                           gpu("nvidia", "TU116 [GeForce GTX 1660]", "vaapih264enc", false)}));
}

}  // namespace
}  // namespace wrenhold::screenshare
