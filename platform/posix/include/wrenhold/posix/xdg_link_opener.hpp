#pragma once

#include <string>

#include "wrenhold/platform/process.hpp"
#include "wrenhold/platform/system.hpp"

namespace wrenhold::posix {

// Opens links with xdg-open, which hands them to the desktop's default
// handler. The URL is passed as one argument, never through a shell. The call
// returns once xdg-open has started: under a window manager it does not know,
// xdg-open runs the browser in the foreground and may not end for hours. Only
// a failure to start is reported; a later failure is logged.
class XdgLinkOpener final : public platform::LinkOpener {
public:
    // The launcher must outlive this object.
    explicit XdgLinkOpener(platform::ProcessLauncher& launcher, std::string program = "xdg-open");

    Status open(const std::string& url) override;

private:
    platform::ProcessLauncher& launcher_;
    std::string program_;
};

}  // namespace wrenhold::posix
