#pragma once

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::screenshare {

// A private Xvfb server for the test, with DISPLAY pointing at it.
class XvfbServer {
public:
    explicit XvfbServer(const std::string& size = "1280x720x24") {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
        // -displayfd lets the server pick a free display and tell us which,
        // so the test never lands on somebody else's server.
        platform::ProcessSpec spec;
        spec.program = "/usr/bin/Xvfb";
        spec.args = {"-displayfd", "1", "-screen", "0", size, "-nolisten", "tcp", "-noreset"};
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
    const std::string& display() const { return display_; }

private:
    posix::PosixProcessLauncher launcher_;
    std::unique_ptr<platform::ChildProcess> child_;
    std::string display_;
    std::optional<std::string> saved_;
};

}  // namespace wrenhold::screenshare
