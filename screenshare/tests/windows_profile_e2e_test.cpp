/*
 * Runs the Windows profile from end to end on a POSIX system, with shell scripts under the Windows
 * tool names. The first test finds the launcher, builds the pipeline arguments, starts the
 * launcher with them and compares what it received. The second feeds JSON commands to the built
 * host program and reads its replies, then starts it again to see that a setting was kept.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "screenshare/tests/built_paths.hpp"
#include "screenshare/tests/screenshare_fakes.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::screenshare {
namespace {

namespace fs = std::filesystem;
using testing::FakeClock;
using testing::MapEnvironment;
using testing::TempDir;
using testing::write_script;

// nvh264enc is the only encoder in the list, so the pipeline has just one it can choose.
const std::vector<std::string> kEverything = {
    "whipsink",   "whipclientsink", "webrtcbin", "d3d11screencapturesrc",
    "mfvideosrc", "wasapi2src",     "opusenc",   "rtph264pay",
    "h264parse",  "nvh264enc"};

// A GStreamer folder laid out as the Windows installer does, with tools that
// only pretend: the launcher writes each argument on a line of its own.
struct WindowsToolFolder {
    WindowsToolFolder() {
        // The search starts from the Wrenhold folder, so the part below it has to match the layout
        // that the Windows profile looks for.
        bin = temp.path() / "Wrenhold" / "gstreamer" / "win-msvc-x64" / "bin";
        // The quoted "$@" keeps an argument with blanks in one piece, so each line stands for one
        // argument as long as none contains a line break. Every run overwrites the file.
        write_script(bin / "gst-launch-1.0.exe",
                     "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + args_file().string() + "\"\n");
        write_script(bin / "gst-inspect-1.0.exe", testing::inspect_script(kEverything));
    }
    fs::path args_file() const { return temp.path() / "launcher-args.txt"; }
    // Gives an empty list when the launcher never ran, because a file that cannot be opened yields
    // no lines. The comparison then fails instead of passing by accident.
    std::vector<std::string> recorded_args() const {
        std::ifstream in(args_file());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    TempDir temp;
    fs::path bin;
};

TEST(ScreenshareWindowsProfileEndToEnd, WorkedExampleReachesTheLauncherUnchanged) {
    WindowsToolFolder tools;
    MapEnvironment environment;
    // Selects the Windows profile although the test itself runs on a POSIX system.
    environment.values["WRENHOLD_PLATFORM_PROFILE"] = "windows";
    FakeClock clock;
    posix::PosixProcessLauncher processes;
    const GstProfile& profile = select_profile(environment, true);
    ASSERT_EQ(profile.kind, ProfileKind::Windows);
    // No variable names the launcher here, so it has to be found below this folder. The lambda
    // refers to tools, which must therefore outlive the services.
    SearchFolders folders{[&] { return std::optional<fs::path>(tools.temp.path() / "Wrenhold"); }, nullptr};
    ScreenshareServices services(
        ScreenshareDeps{profile, processes, environment, clock, folders, nullptr, nullptr});

    auto launcher = services.launcher();
    ASSERT_EQ(launcher, tools.bin / "gst-launch-1.0.exe");
    Json options = {{"captureMode", "monitor-dxgi"},
                    {"sourceId", "screen:0:0"},
                    {"whip", {{"url", "https://media.example/whip/"}, {"streamKey", "key with space"}}}};
    auto args = services.pipeline().build(*launcher, options);
    ASSERT_TRUE(args.ok()) << args.error().message;
    // Stops here on a wrong count, since the lines below rely on fixed positions: at(26) would
    // throw on a shorter list.
    ASSERT_EQ(args->size(), 49u);
    EXPECT_EQ(args->at(26), "nvh264enc") << "found through the fake gst-inspect-1.0.exe";
    // The slash that ends the URL is not doubled when the key is added, and the blank becomes %20.
    // The quotes are part of the argument, as no shell comes between to remove them.
    EXPECT_EQ(args->back(), "whip-endpoint=\"https://media.example/whip/key%20with%20space\"");

    platform::ProcessSpec spec;
    spec.program = launcher->string();
    spec.args = *args;
    // Adds the variables the services want for this launcher, so the child starts the way a real
    // publisher would.
    for (auto& [name, value] : services.child_environment_for(*launcher)) spec.env_set[name] = value;
    auto done = platform::run_to_completion(processes, spec);
    ASSERT_TRUE(done.ok()) << done.error().message;
    // Equal lists mean that quotes, blanks and order all survived the start of the process.
    EXPECT_EQ(tools.recorded_args(), *args);
}

// The headless host, started as a person would, with the Windows profile.
TEST(ScreenshareWindowsProfileEndToEnd, HostReportsTheFakeWindowsGStreamer) {
    WindowsToolFolder tools;
    TempDir config;
    const auto input = config.path() / "input.jsonl";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the host reads it.
    std::ofstream(input)
        << R"({"id":1,"cmd":"native_whip_publisher_support","args":{"opts":null}})" << '\n'
        << R"({"id":2,"cmd":"set_screen_share_video_encoding","args":{"config":{"hardwareEncoding":true,"encoderBackend":"vulkan"}}})"
        << '\n';
    posix::PosixProcessLauncher processes;
    platform::ProcessSpec spec;
    spec.program = "/bin/sh";
    // After -c, the shell takes the host's path as $0 and the input file as $1. The redirection
    // feeds the commands in, and exec puts the host in the shell's place, so the exit code checked
    // below is the host's own.
    spec.args = {"-c", "exec \"$0\" < \"$1\"", testing::host_binary(), input.string()};
    // The private configuration folder keeps the user's own settings out of the test, and both
    // runs share it.
    spec.env_set = {{"WRENHOLD_PLATFORM_PROFILE", "windows"},
                    {"WRENHOLD_GSTREAMER_BIN", (tools.bin / "gst-launch-1.0.exe").string()},
                    {"XDG_CONFIG_HOME", config.path().string()}};
    auto done = platform::run_to_completion(processes, spec);
    ASSERT_TRUE(done.ok()) << done.error().message;
    ASSERT_EQ(done->status.code, 0) << done->stderr_text;

    std::map<int, Json> results;
    std::istringstream lines(done->stdout_text);
    for (std::string line; std::getline(lines, line);) {
        auto parsed = Json::parse(line);
        // Lines without an id are not replies and are passed over. Keying by id also makes the
        // order of the replies irrelevant.
        if (parsed.contains("id")) results[parsed["id"].get<int>()] = parsed;
    }
    Json report = results[1]["result"];
    EXPECT_EQ(report["ok"], true) << report.dump();
    EXPECT_EQ(report["platform"], "win32");
    EXPECT_EQ(report["gstPath"], (tools.bin / "gst-launch-1.0.exe").string());
    EXPECT_EQ(report["features"]["h264Encoders"], Json::array({"nvh264enc"}));
    EXPECT_EQ(results[2]["result"]["encoderBackend"], "vulkan");

    // A second run with the same configuration folder sees the stored choice.
    std::ofstream(input) << R"({"id":3,"cmd":"get_screen_share_video_encoding"})" << '\n';
    // Opening the file again cut it to the single new command, and spec still points at it. The
    // answer can therefore only come from what the first run stored in the configuration folder.
    done = platform::run_to_completion(processes, spec);
    ASSERT_TRUE(done.ok());
    // Only the first line is parsed, so further output after the reply does no harm.
    auto again = Json::parse(done->stdout_text.substr(0, done->stdout_text.find('\n')));
    EXPECT_EQ(again["result"]["hardwareEncoding"], true);
    EXPECT_EQ(again["result"]["encoderBackend"], "vulkan");
}

}  // namespace
}  // namespace wrenhold::screenshare
