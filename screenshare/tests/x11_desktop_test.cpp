#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <chrono>
#include <iostream>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

#include "screenshare/linux/x11_desktop.hpp"
#include "screenshare/tests/screenshare_fakes.hpp"
#include "wrenhold/posix/process_environment.hpp"
#include "wrenhold/posix/system_clock.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::screenshare {
namespace {

// A private Xvfb server for the test, with DISPLAY pointing at it.
class XvfbServer {
public:
    XvfbServer() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
        // -displayfd lets the server pick a free display and tell us which,
        // so the test never lands on somebody else's server.
        platform::ProcessSpec spec;
        spec.program = "/usr/bin/Xvfb";
        spec.args = {"-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset"};
        spec.stdout_mode = platform::StreamMode::Pipe;
        spec.stderr_mode = platform::StreamMode::Null;
        auto child = launcher_.spawn(spec);
        if (!child) {
            std::cerr << "Xvfb did not start: " << child.error().message << '\n';
            return;
        }
        child_ = std::move(*child);
        std::string number;
        char c = 0;
        while (true) {
            auto read = child_->read_stdout(std::span<char>(&c, 1));
            if (!read || *read == 0 || c == '\n') break;
            number += c;
        }
        if (number.empty()) return;
        display_ = ":" + number;
        const char* old = std::getenv("DISPLAY");
        if (old) saved_ = old;
        setenv("DISPLAY", display_.c_str(), 1);
    }
    ~XvfbServer() {
        if (child_) {
            child_->terminate();
            child_->wait();
        }
        if (display_.empty()) return;
        if (saved_) {
            setenv("DISPLAY", saved_->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
    bool ready() {
        xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
        bool ok = !xcb_connection_has_error(c);
        xcb_disconnect(c);
        return ok;
    }
    bool running() { return child_ && !display_.empty() && ready(); }

private:
    posix::PosixProcessLauncher launcher_;
    std::unique_ptr<platform::ChildProcess> child_;
    std::string display_;
    std::optional<std::string> saved_;
};

TEST(ScreenshareX11Desktop, MonitorsAndWindowProcessesOfARealServer) {
    XvfbServer server;
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    X11Desktop desktop;
    auto monitors = desktop.monitors();
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_EQ(monitors[0].width, 1280u);
    EXPECT_EQ(monitors[0].height, 720u);

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t with_pid = xcb_generate_id(c);
    xcb_window_t without_pid = xcb_generate_id(c);
    for (auto window : {with_pid, without_pid}) {
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    }
    auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 11, "_NET_WM_PID"), nullptr);
    std::uint32_t pid = 31337;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, with_pid, atom->atom, XCB_ATOM_CARDINAL, 32, 1, &pid);
    std::free(atom);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    EXPECT_EQ(desktop.window_process(with_pid), 31337u);
    EXPECT_EQ(desktop.window_process(without_pid), std::nullopt);
    EXPECT_EQ(desktop.window_process(0x3fffff0), std::nullopt) << "a window that does not exist is no error";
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
    if (services.encoders().encoders(*launcher).empty()) GTEST_SKIP() << "no H.264 encoder installed";

    Json options = {{"sourceId", "screen:0:0"}, {"height", 360}, {"fps", 30},
                    {"whip", {{"url", "https://media.example/whip"}, {"streamKey", "k"}}}};
    auto args = services.pipeline().build(*launcher, options);
    ASSERT_TRUE(args.ok()) << args.error().message;
    EXPECT_EQ(args->at(0), "ximagesrc");
    EXPECT_EQ(args->at(3), "endx=1279");
    auto sink = std::find(args->begin(), args->end(), "whipsink");
    ASSERT_NE(sink, args->end());
    Arguments runnable(args->begin(), sink);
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
