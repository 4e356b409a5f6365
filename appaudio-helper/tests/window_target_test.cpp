// "--hwnd" on X11: the helper finds the target through the window's _NET_WM_PID.
// gtest first: Xlib defines None, which gtest uses as a name.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
// clang-format on
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "support/child_process.hpp"
#include "support/pulse_daemon.hpp"

namespace wrenhold::appaudio_helper {
namespace {

using namespace std::chrono_literals;
using testing_support::PulseDaemon;
using testing_support::TestChild;

// A private X server, its display name read from -displayfd.
class PrivateDisplay {
public:
    PrivateDisplay() {
        TestChild::Options options;
        options.capture_stdout = true;
        // Xvfb picks a free display number itself and writes it to descriptor 1, so stdout must be
        // captured from the start.
        server_ = std::make_unique<TestChild>(TestChild::start(
            {"Xvfb", "-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"}, options));
        // The loop blocks for one byte at a time until the newline; end of file or a read error
        // ends it too.
        std::string number;
        char byte = 0;
        while (read(server_->stdout_fd(), &byte, 1) == 1 && byte != '\n') number.push_back(byte);
        // The digits "99" become ":99". With no digits the name stays empty, which the test
        // asserts against before it opens the display.
        if (!number.empty()) name_ = ":" + number;
    }
    // Terminated, not killed, so the server removes its lock file and socket.
    ~PrivateDisplay() {
        server_->signal(SIGTERM);
        server_->wait(5s);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    const std::string& name() const { return name_; }

private:
    std::unique_ptr<TestChild> server_;
    std::string name_;
};

TEST(AppAudioHelperWindow, WindowHandleLeadsToTheProcessNamedByTheWindow) {
    // Looked up before anything starts, so a machine without these tools skips the test instead of
    // failing it.
    for (const char* program : {"Xvfb", "pulseaudio", "pactl"}) {
        if (testing_support::find_program(program).empty()) GTEST_SKIP() << program << " is not installed";
    }
    PrivateDisplay x_server;
    ASSERT_FALSE(x_server.name().empty()) << "Xvfb did not report its display";
    Display* display = XOpenDisplay(x_server.name().c_str());
    ASSERT_NE(display, nullptr);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    // Xlib takes format-32 property data as an array of long, which is 8 bytes on 64-bit Linux, so
    // a 4-byte integer here would be read past its end.
    const unsigned long owner = 4242;
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&owner), 1);
    // Xlib queues requests on the client side. Without this sync the helper, on its own
    // connection, could ask for the window before the server has created it or set the property.
    XSync(display, False);

    PulseDaemon daemon;
    ASSERT_EQ(daemon.failure(), "");
    TestChild::Options options;
    options.capture_stderr = true;
    options.environment = daemon.client_environment();
    options.environment["DISPLAY"] = x_server.name();
    TestChild helper = TestChild::start({testing_support::helper_program_path(), "--hwnd",
                                         std::to_string(window), "--include-child-processes"},
                                        options);
    // Waiting for the start line means that SIGINT reaches a running capture, so exit status 0
    // below stands for an orderly stop.
    EXPECT_TRUE(helper.wait_for_stderr("info: capture started", 10s)) << helper.stderr_text();
    helper.signal(SIGINT);
    EXPECT_EQ(helper.wait(10s), 0);
    // The command line carries no process id, so 4242 in this line can only have come through the
    // window's property.
    EXPECT_NE(helper.stderr_text().find("info: pid=4242 includeChildren=true\n"), std::string::npos)
        << helper.stderr_text();

    // A window without the property cannot name its process.
    const Window anonymous = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XSync(display, False);
    TestChild refused = TestChild::start(
        {testing_support::helper_program_path(), "--hwnd", std::to_string(anonymous)}, options);
    EXPECT_EQ(refused.wait(10s), 1);
    EXPECT_NE(refused.stderr_text().find("error: could not resolve HWND"), std::string::npos)
        << refused.stderr_text();
    // Closing the connection destroys both windows, so it stays open until the helpers have looked
    // them up.
    XCloseDisplay(display);
}

}  // namespace
}  // namespace wrenhold::appaudio_helper
