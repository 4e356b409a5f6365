#include "wrenhold/posix/xdg_link_opener.hpp"

#include <filesystem>

namespace wrenhold::posix {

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
    auto status = (*child)->wait();
    std::string name = std::filesystem::path(program_).filename().string();
    if (status.code == 0) {
        return Ok{};
    }
    if (status.code) {
        return fail(name + " exited with status " + std::to_string(*status.code));
    }
    if (status.signal) {
        return fail(name + " was ended by signal " + std::to_string(*status.signal));
    }
    return fail(name + " ended in an unknown way");
}

}  // namespace wrenhold::posix
