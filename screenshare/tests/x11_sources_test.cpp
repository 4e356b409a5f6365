#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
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

// A minimized window is unmapped but still one of the window manager's
// clients, and still a window the user may want to share.
TEST(ScreenshareX11Sources, MinimizedClientsAreOfferedUnmappedHelpersAreNot) {
    XvfbServer server;
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto make = [&](const char* title, bool mapped) {
        xcb_window_t window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(std::strlen(title)), title);
        if (mapped) xcb_map_window(c, window);
        return window;
    };
    const xcb_window_t shown = make("Shown", true);
    const xcb_window_t minimized = make("Minimized", false);
    make("Unlisted helper", false);
    auto* list = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 16, "_NET_CLIENT_LIST"), nullptr);
    const xcb_window_t clients[] = {shown, minimized};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, list->atom, XCB_ATOM_WINDOW, 32, 2, clients);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    auto names = titles();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Minimized", "Shown"}));

    // Without a window manager, unmapped children of the root stay out.
    xcb_delete_property(c, screen->root, list->atom);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    EXPECT_EQ(titles(), (std::vector<std::string>{"Shown"}));
    std::free(list);
    xcb_disconnect(c);
}

}  // namespace
}  // namespace wrenhold::screenshare
