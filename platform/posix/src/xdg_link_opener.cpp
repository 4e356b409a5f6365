#include "wrenhold/posix/xdg_link_opener.hpp"

#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "wrenhold/platform/thread_name.hpp"

namespace wrenhold::posix {
namespace {

std::string describe_end(const std::string& name, const platform::ExitStatus& status) {
    if (status.code) {
        return name + " exited with status " + std::to_string(*status.code);
    }
    if (status.signal) {
        return name + " was ended by signal " + std::to_string(*status.signal);
    }
    return name + " ended in an unknown way";
}

// Waits for the opener off the caller's thread. Outside the desktops xdg-open
// knows (a bare window manager, a plain X server) it runs the browser in the
// foreground and returns only when the user closes it, so nobody may wait for
// it on the thread that draws the windows. A late failure can only be logged:
// the click that caused it has long been answered.
void reap_in_background(std::unique_ptr<platform::ChildProcess> child, std::string name) {
    std::thread([child = std::move(child), name = std::move(name)] {
        platform::name_this_thread("link-opener");
        auto status = child->wait();
        if (status.code != 0) {
            std::cerr << "[link-opener] " << describe_end(name, status) << '\n';
        }
    }).detach();
}

}  // namespace

XdgLinkOpener::XdgLinkOpener(platform::ProcessLauncher& launcher, std::string program)
    : launcher_(launcher), program_(std::move(program)) {}

Status XdgLinkOpener::open(const std::string& url) {
    if (url.empty()) {
        return fail("cannot open an empty link");
    }
    // xdg-open would read a leading hyphen as one of its options.
    if (url.front() == '-') {
        return fail("cannot open a link that begins with \"-\"");
    }
    platform::ProcessSpec spec;
    spec.program = program_;
    spec.args = {url};
    spec.stdin_mode = platform::StreamMode::Null;
    // Never pipes: the browser it starts may inherit them and keep them open
    // long after xdg-open is done. Its complaints go to our stderr.
    spec.stdout_mode = platform::StreamMode::Null;
    spec.stderr_mode = platform::StreamMode::Inherit;
    auto child = launcher_.spawn(spec);
    if (!child) {
        return child.error();
    }
    reap_in_background(std::move(*child), std::filesystem::path(program_).filename().string());
    return Ok{};
}

}  // namespace wrenhold::posix
