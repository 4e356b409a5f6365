#pragma once

#include <string>

#include "wrenhold/platform/process.hpp"
#include "wrenhold/platform/system.hpp"

namespace wrenhold::posix {

// Opens links with xdg-open, which hands them to the desktop's default
// handler. The URL is passed as one argument, never through a shell. The call
// waits for xdg-open to end: on the common desktops it returns once the
// handler has the link.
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
