#include <gtest/gtest.h>
#include <sys/stat.h>

#include "screenshare/stale_publishers.hpp"
#include "screenshare/tests/built_paths.hpp"
#include "screenshare/tests/publisher_fixtures.hpp"
#include "screenshare/tests/xvfb_server.hpp"

// The publisher commands through the headless command host, started as a
// person would: real processes, fake or real GStreamer.
namespace wrenhold::screenshare {
namespace {

namespace fs = std::filesystem;
using namespace testing;

bool is_stopped(const std::string& event, const Json&) { return event == "native-whip-publisher-stopped"; }

std::map<std::string, std::string> host_env(const TempDir& config, std::map<std::string, std::string> more) {
    more["XDG_CONFIG_HOME"] = config.path().string();
    return more;
}

// Running (not zombie) processes whose command line names the folder.
std::vector<int> launchers_in(const fs::path& folder) {
    std::vector<int> pids;
    for (int pid : marked_processes(std::string("WRENHOLD_PUBLISHER_MARKER=") + kPublisherMarkerValue)) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find(folder.string()) != std::string::npos) pids.push_back(pid);
    }
    return pids;
}

bool gone_within(const fs::path& folder, std::chrono::milliseconds limit) {
    // Counts sleeps, not the clock, so the time for the scans comes on top of the limit. With 2s
    // it looks 40 times, 50ms apart, and the look after the loop covers the last sleep.
    for (auto waited = 0ms; waited < limit; waited += 50ms) {
        if (launchers_in(folder).empty()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return launchers_in(folder).empty();
}

TEST(ScreensharePublisherHost, WindowsWorkedExampleReachesTheLauncher) {
    TempDir temp, config;
    const fs::path bin = temp.path() / "bin";
    const fs::path args_file = temp.path() / "args.txt";
    // Writes one argument per line; the quoted "$@" keeps each argument whole, so the file shows
    // how the host split its command line.
    write_script(bin / "gst-launch-1.0.exe",
                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + args_file.string() + "\"\n");
    write_script(bin / "gst-inspect-1.0.exe", inspect_script({"nvh264enc"}));
    HostSession host(testing::host_binary(),
                     host_env(config, {{"WRENHOLD_PLATFORM_PROFILE", "windows"},
                                       {"WRENHOLD_GSTREAMER_BIN", (bin / "gst-launch-1.0.exe").string()}}));
    Json started = host.call(1, "native_whip_publisher_start",
                             {{"opts",
                               {{"captureMode", "monitor-dxgi"},
                                {"sourceId", "screen:0:0"},
                                {"whip", {{"url", "https://m.example/whip"}, {"streamKey", "k1"}}}}}});
    ASSERT_EQ(started["result"]["ok"], true) << started.dump();
    // The script ends by itself once all arguments are written, so after this event args.txt is
    // complete.
    ASSERT_TRUE(host.log.wait_for(is_stopped));
    EXPECT_EQ(host.log.named("native-whip-publisher-stopped")[0]["code"], 0);

    std::vector<std::string> recorded;
    std::ifstream in(args_file);
    for (std::string line; std::getline(in, line);) recorded.push_back(line);
    // The request gives no size, frame rate or bitrate, so 1920x1080, 60/1 and 8000 are the host's
    // own choice. The two adjacent caps literals join into one argument, with
    // framerate=(fraction)60/1 in the middle. The stream key k1 is added to the url as its last
    // path segment, and the quotes around the endpoint are part of the argument itself.
    const std::vector<std::string> worked_example = {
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
        "video/x-raw,width=(int)1920,height=(int)1080,framerate=(fraction)60/"
        "1,pixel-aspect-ratio=(fraction)1/1",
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
        "whip-endpoint=\"https://m.example/whip/k1\""};
    // Checks the table itself: a missing comma would silently join two entries and lower the
    // count.
    ASSERT_EQ(worked_example.size(), 49u);
    EXPECT_EQ(recorded, worked_example);
    // The status line shows the pipeline but never the endpoint.
    const std::string line = host.log.named("native-whip-publisher-status")[0]["message"];
    EXPECT_NE(line.find("whip-endpoint=<whip-endpoint>"), std::string::npos);
    EXPECT_EQ(line.find("k1"), std::string::npos);
}

TEST(ScreensharePublisherHost, QuittingDoesNotWaitForWhatHoldsTheLaunchersStderr) {
    // The launcher leaves a child behind that keeps the stderr pipe open
    // long after the launcher itself has been ended.
    TempDir temp, config;
    const fs::path bin = temp.path() / "bin";
    const fs::path grandchild_file = temp.path() / "grandchild";
    // The background sleep inherits stderr and holds it for 30 seconds. exec then replaces the
    // shell, so the launcher is one process, and ending it does not end the background sleep.
    write_script(bin / "gst-launch-1.0.exe",
                 "sleep 30 &\necho $! > '" + grandchild_file.string() + "'\nexec sleep 600\n");
    write_script(bin / "gst-inspect-1.0.exe", inspect_script({"nvh264enc"}));
    HostSession host(testing::host_binary(),
                     host_env(config, {{"WRENHOLD_PLATFORM_PROFILE", "windows"},
                                       {"WRENHOLD_GSTREAMER_BIN", (bin / "gst-launch-1.0.exe").string()}}));
    Json started =
        host.call(1, "native_whip_publisher_start",
                  {{"opts", {{"sourceId", "screen:0:0"}, {"whip", {{"url", "https://m.example/whip"}}}}}});
    ASSERT_EQ(started["result"]["ok"], true) << started.dump();
    int grandchild = 0;
    // The file may be missing or still empty; then nothing is read, grandchild stays 0 and the
    // loop tries again, for about 5 seconds in all.
    for (auto waited = 0ms; waited < 5s && grandchild == 0; waited += 20ms) {
        std::this_thread::sleep_for(20ms);
        std::ifstream(grandchild_file) >> grandchild;
    }
    ASSERT_GT(grandchild, 0);

    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(host.finish().code, 0);
    // 5 seconds lies well below the 30 for which the pipe stays held, so a host that waited for
    // end of file on stderr would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
    EXPECT_EQ(host.log.named("native-whip-publisher-stopped").size(), 1u)
        << "the launcher's end is still told";
    EXPECT_TRUE(process_alive(grandchild)) << "the pipe was still held while quitting";
    ::kill(grandchild, SIGKILL);
}

// A Linux launcher stand-in that waits on a fifo: no child of its own, so
// its name and command line stay what a real launcher's would be.
struct FakeLinuxLauncher {
    FakeLinuxLauncher() {
        fifo = temp.path() / "hold";
        ::mkfifo(fifo.c_str(), 0600);
        // Opening the fifo for both reading and writing succeeds without a peer and makes the
        // shell a writer as well, so read never sees end of file and blocks until the process is
        // ended. It is a shell builtin, which is why no child appears.
        write_script(temp.path() / "bin" / "gst-launch-1.0",
                     "echo 'Setting pipeline to PLAYING ...' >&2\nread x <> \"" + fifo.string() + "\"\n");
    }
    std::map<std::string, std::string> env(const XvfbServer& server) const {
        return {{"WRENHOLD_GSTREAMER_BIN", (temp.path() / "bin" / "gst-launch-1.0").string()},
                {"DISPLAY", server.display()}};
    }
    TempDir temp;
    fs::path fifo;
};

const Json kLinuxStart = {{"opts",
                           {{"sourceId", "screen:0:0"},
                            {"includeAudio", false},
                            {"height", 360},
                            {"fps", 15},
                            {"whip", {{"url", "https://m.example/whip"}, {"streamKey", "k1"}}}}}};

TEST(ScreensharePublisherHost, StartStopAndQuitLeaveNoLauncherBehind) {
    XvfbServer server;
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    FakeLinuxLauncher launcher;
    TempDir config;
    {
        // The inner block ends the session before the final look for launchers, while the script
        // folder still exists.
        HostSession host(testing::host_binary(), host_env(config, launcher.env(server)));
        Json started = host.call(1, "native_whip_publisher_start", kLinuxStart);
        ASSERT_EQ(started["result"]["ok"], true) << started.dump();
        const std::string id = started["result"]["publisherId"];
        auto status = host.log.named("native-whip-publisher-status");
        ASSERT_FALSE(status.empty());
        EXPECT_TRUE(status[0]["message"].get<std::string>().starts_with("spawn gstreamer="));
        EXPECT_EQ(launchers_in(launcher.temp.path()).size(), 1u);

        EXPECT_EQ(host.call(2, "native_whip_publisher_stop", {{"publisherId", id}})["result"],
                  Json({{"ok", true}}));
        ASSERT_TRUE(host.log.wait_for(is_stopped));
        // Leaves time for a mistaken second stopped event to arrive, so that the count of one
        // below means something.
        std::this_thread::sleep_for(600ms);
        auto stopped = host.log.named("native-whip-publisher-stopped");
        ASSERT_EQ(stopped.size(), 1u);
        EXPECT_EQ(stopped[0]["publisherId"], id);
        EXPECT_TRUE(launchers_in(launcher.temp.path()).empty());

        ASSERT_EQ(host.call(3, "native_whip_publisher_start", kLinuxStart)["result"]["ok"], true);
        EXPECT_EQ(launchers_in(launcher.temp.path()).size(), 1u);
        EXPECT_EQ(host.finish().code, 0);
    }
    EXPECT_TRUE(launchers_in(launcher.temp.path()).empty()) << "quitting stops the publisher";
}

TEST(ScreensharePublisherHost, AKilledHostsLauncherIsCleanedUpByTheNextRun) {
    XvfbServer server;
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    FakeLinuxLauncher launcher;
    TempDir config;
    {
        HostSession host(testing::host_binary(), host_env(config, launcher.env(server)));
        ASSERT_EQ(host.call(1, "native_whip_publisher_start", kLinuxStart)["result"]["ok"], true);
        host.kill();
    }
    auto leftover = launchers_in(launcher.temp.path());
    ASSERT_EQ(leftover.size(), 1u) << "a killed host cannot stop its launcher";

    HostSession next(testing::host_binary(), host_env(config, launcher.env(server)));
    // A null id names no publisher, and with none started in this session the answer is still ok.
    // The reply also shows that the host is up before the 2 seconds start.
    EXPECT_EQ(next.call(1, "native_whip_publisher_stop", {{"publisherId", nullptr}})["result"],
              Json({{"ok", true}}));
    EXPECT_TRUE(gone_within(launcher.temp.path(), 2s));
    EXPECT_TRUE(next.log.named("native-whip-publisher-stopped").empty())
        << "the leftover was not ours to report";
}

TEST(ScreensharePublisherHost, RealGStreamerPipelineRunsWithTheTestSink) {
    XvfbServer server("640x360x24");
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    if (access("/usr/bin/gst-launch-1.0", X_OK) != 0) GTEST_SKIP() << "GStreamer is not installed";
    TempDir config;
    // No launcher path is set here, so the host has to find GStreamer itself. GST_DEBUG sets level
    // 2, warnings, for everything and level 4, info, for x264enc, whose latency line the loop
    // below looks for. Turning colour off keeps escape codes out of the text.
    HostSession host(testing::host_binary(), host_env(config, {{"DISPLAY", server.display()},
                                                               {"WRENHOLD_WHIP_TEST_SINK", "1"},
                                                               {"WRENHOLD_NATIVE_WHIP_DEBUG", "1"},
                                                               {"GST_DEBUG", "2,x264enc:4"},
                                                               {"GST_DEBUG_NO_COLOR", "1"}}));
    Json started = host.call(1, "native_whip_publisher_start", kLinuxStart);
    ASSERT_EQ(started["result"]["ok"], true) << started.dump();
    // An ok start does not mean that an encoder was found, so the list is checked before status
    // lines naming x264enc are expected.
    if (started["result"]["support"]["features"]["h264Encoders"] == Json::array()) {
        GTEST_SKIP() << "no H.264 encoder installed";
    }
    const std::string line = host.log.named("native-whip-publisher-status")[0]["message"];
    EXPECT_NE(line.find(" args=ximagesrc "), std::string::npos) << line;
    EXPECT_NE(line.find(" x264enc "), std::string::npos) << line;
    EXPECT_NE(line.find("fakesink name=whipsink-test"), std::string::npos) << line;

    // A pipeline that fails to link or negotiate ends within moments.
    EXPECT_FALSE(host.log.wait_for(is_stopped, 1, 3s))
        << host.log.named("native-whip-publisher-status").back().dump();
    bool encoding = false;
    for (auto& status : host.log.named("native-whip-publisher-status")) {
        EXPECT_NE(status["level"], "warn") << status["message"];
        // The encoder sets its latency once caps have reached it: frames flow.
        encoding = encoding ||
                   status["message"].get<std::string>().find("gst_x264_enc_set_latency") != std::string::npos;
    }
    EXPECT_TRUE(encoding) << "the encoder's own log lines arrive as debug status events";
    EXPECT_EQ(host.call(2, "native_whip_publisher_stop", {{"publisherId", nullptr}})["result"],
              Json({{"ok", true}}));
    ASSERT_TRUE(host.log.wait_for(is_stopped));
    auto stopped = host.log.named("native-whip-publisher-stopped");
    ASSERT_EQ(stopped.size(), 1u);
    // Asked to end, the launcher tears its pipeline down and exits by itself.
    EXPECT_EQ(stopped[0]["code"], 0);
    EXPECT_EQ(stopped[0]["signal"], nullptr);
}

TEST(ScreensharePublisherHost, DesktopSourcesListTheVirtualScreen) {
    XvfbServer server("1024x768x24");
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    TempDir config;
    HostSession host(testing::host_binary(), host_env(config, {{"DISPLAY", server.display()}}));
    // A brace list of pairs that start with a string becomes an object, while plain strings become
    // an array, so this sends {"opts":{"types":["screen","window"]}}.
    Json sources = host.call(1, "desktop_sources", {{"opts", {{"types", {"screen", "window"}}}}})["result"];
    ASSERT_TRUE(sources.is_array()) << sources.dump();
    ASSERT_FALSE(sources.empty());
    // Compares the whole object, so an added field fails too. The id is the sourceId the other
    // tests start with, and the size in the name is the one given to Xvfb.
    EXPECT_EQ(sources[0],
              Json::parse(R"({"id":"screen:0:0","name":"Screen 1 (Primary) 1024x768","thumbnail":null,
                                          "appIcon":null})"));
    // Which devices and GPUs exist depends on the machine, so from here on only the shape of the
    // answers is checked.
    EXPECT_TRUE(host.call(2, "list_video_capture_devices", Json::object())["result"].is_array());
    Json gpus = host.call(3, "list_screenshare_gpus", Json::object())["result"];
    EXPECT_TRUE(gpus["gpus"].is_array()) << gpus.dump();
    EXPECT_EQ(gpus["hasDiscrete"].is_boolean(), true);
}

}  // namespace
}  // namespace wrenhold::screenshare
