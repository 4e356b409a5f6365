/*
 * Runs the X11 side against a real Xvfb server. The first test creates windows over a connection
 * of its own and asks X11Desktop for monitors and process ids. The second builds a Linux pipeline,
 * cuts it off before the WHIP sink and lets the installed GStreamer run the rest. Both skip
 * themselves when the tools they need are not there.
 */
#include "screenshare/linux/x11_desktop.hpp"

#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "screenshare/tests/screenshare_fakes.hpp"
#include "screenshare/tests/xvfb_server.hpp"
#include "wrenhold/posix/posix_process.hpp"
#include "wrenhold/posix/process_environment.hpp"
#include "wrenhold/posix/system_clock.hpp"

namespace wrenhold::screenshare {
namespace {

TEST(ScreenshareX11Desktop, MonitorsAndWindowProcessesOfARealServer) {
    // Comes first because the desktop and the xcb connection below name no display and so use the
    // one in DISPLAY.
    XvfbServer server;
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    X11Desktop desktop;
    auto monitors = desktop.monitors();
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_EQ(monitors[0].width, 1280u);
    EXPECT_EQ(monitors[0].height, 720u);

    // A second connection plays the part of another application. Its windows exist only as long as
    // it stays open, so it is closed after the last check.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t with_pid = xcb_generate_id(c);
    xcb_window_t without_pid = xcb_generate_id(c);
    for (auto window : {with_pid, without_pid}) {
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    }
    // 11 is the length of _NET_WM_PID, and the 0 before it has the server create the atom if it
    // does not exist yet. The reply is allocated by xcb and has to be freed by the caller.
    auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 11, "_NET_WM_PID"), nullptr);
    std::uint32_t pid = 31337;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, with_pid, atom->atom, XCB_ATOM_CARDINAL, 32, 1, &pid);
    std::free(atom);
    // The answer itself does not matter, waiting for it does. xcb buffers requests, and the server
    // handles those of one connection in order, so once this reply is here the windows and the
    // property exist for the desktop's connection too.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    EXPECT_EQ(desktop.window_process(with_pid), 31337u);
    EXPECT_EQ(desktop.window_process(without_pid), std::nullopt);
    EXPECT_EQ(desktop.window_process(0x3fffff0), std::nullopt) << "a window that does not exist is no error";
    // One past the largest 32-bit value. X window ids have 32 bits, so the handle must be refused,
    // not cut down to 0.
    EXPECT_EQ(desktop.window_process(0x1'0000'0000ULL), std::nullopt);
    xcb_disconnect(c);
}

// The Linux profile's source, processing and encoder segments, run for real
// up to the WHIP sink, which Debian's GStreamer does not have.
TEST(ScreenshareX11Desktop, LinuxMonitorPipelineRunsUpToTheSink) {
    XvfbServer server;
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    posix::ProcessEnvironment environment;
    posix::PosixProcessLauncher processes;
    posix::SystemClock clock;
    auto launcher = find_launcher(linux_profile(), environment, process_search_folders());
    if (!launcher) GTEST_SKIP() << "GStreamer's tools are not installed";
    ScreenshareServices services(ScreenshareDeps{linux_profile(), processes, environment, clock,
                                                 process_search_folders(), nullptr, nullptr});
    // Asks the installed GStreamer, because no pipeline can be built on a machine without an H.264
    // encoder.
    if (services.encoders().encoders(*launcher).empty()) GTEST_SKIP() << "no H.264 encoder installed";

    Json options = {{"sourceId", "screen:0:0"},
                    {"height", 360},
                    {"fps", 30},
                    {"whip", {{"url", "https://media.example/whip"}, {"streamKey", "k"}}}};
    auto args = services.pipeline().build(*launcher, options);
    ASSERT_TRUE(args.ok()) << args.error().message;
    EXPECT_EQ(args->at(0), "ximagesrc");
    // The end column is inclusive, so a screen 1280 pixels wide ends at 1279.
    EXPECT_EQ(args->at(3), "endx=1279");
    auto sink = std::find(args->begin(), args->end(), "whipsink");
    ASSERT_NE(sink, args->end());
    // Keeps everything before the sink, including the link that led to it, so the fakesink added
    // below takes its place.
    Arguments runnable(args->begin(), sink);
    // Set right behind ximagesrc, so it applies to the source. After five frames the stream ends
    // and the launcher exits by itself; without this, waiting for completion would never return.
    runnable.insert(runnable.begin() + 1, "num-buffers=5");
    runnable.push_back("fakesink");

    platform::ProcessSpec spec;
    spec.program = launcher->string();
    spec.args = runnable;
    for (auto& [name, value] : services.child_environment_for(*launcher)) spec.env_set[name] = value;
    auto done = platform::run_to_completion(processes, spec);
    ASSERT_TRUE(done.ok()) << done.error().message;
    EXPECT_EQ(done->status.code, 0) << done->stdout_text << done->stderr_text;
}

}  // namespace
}  // namespace wrenhold::screenshare
