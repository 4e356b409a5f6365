#include <gtest/gtest.h>

#include <thread>

#include "screenshare/desktop_sources.hpp"
#include "screenshare/linux/x11_desktop.hpp"
#include "screenshare/linux/x11_windows.hpp"
#include "screenshare/tests/xvfb_server.hpp"

namespace wrenhold::screenshare {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> titles() {
    std::vector<std::string> out;
    for (auto& window : x11_top_level_windows()) out.push_back(window.title);
    return out;
}

// xmessage windows stand in for applications; they go when the test ends.
struct Xmessages {
    std::unique_ptr<platform::ChildProcess> open(const std::string& title) {
        platform::ProcessSpec spec;
        spec.program = "/usr/bin/xmessage";
        spec.args = {"-title", title, "hello from " + title};
        spec.stdout_mode = platform::StreamMode::Null;
        spec.stderr_mode = platform::StreamMode::Null;
        auto child = processes.spawn(spec);
        return child ? std::move(*child) : nullptr;
    }
    posix::PosixProcessLauncher processes;
};

TEST(ScreenshareX11Sources, ListsTheScreenAndTheOpenWindows) {
    XvfbServer server;
    if (!server.running() || access("/usr/bin/xmessage", X_OK) != 0)
        GTEST_SKIP() << "Xvfb or xmessage missing";
    EXPECT_TRUE(titles().empty()) << "a bare server has no windows to share";

    Xmessages xmessage;
    auto first = xmessage.open("First window");
    auto second = xmessage.open("  Second window  ");
    ASSERT_TRUE(first && second);
    for (int i = 0; i < 100 && titles().size() < 2; ++i) std::this_thread::sleep_for(50ms);

    auto windows = x11_top_level_windows();
    std::vector<std::string> names;
    for (auto& window : windows) names.push_back(window.title);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"First window", "Second window"}));

    Json screens = monitor_sources(X11Desktop().monitors());
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]["id"], "screen:0:0");
    EXPECT_EQ(screens[0]["name"], "Screen 1 (Primary) 1280x720");
    for (auto& source : window_sources(windows)) {
        EXPECT_TRUE(source["id"].get<std::string>().starts_with("window:")) << source.dump();
    }
    for (auto* child : {&first, &second}) {
        (void)(*child)->terminate();
        (*child)->wait();
    }
}

}  // namespace
}  // namespace wrenhold::screenshare
