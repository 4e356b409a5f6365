#pragma once

#include "screenshare/desktop_lookup.hpp"

namespace wrenhold::screenshare {

// The X11 desktop named by DISPLAY: RandR monitors and _NET_WM_PID. Every
// call opens its own connection, so an unreachable server simply gives
// nothing, and a window that is gone is not an error.
class X11Desktop final : public DesktopLookup {
public:
    std::optional<std::uint32_t> window_process(std::uint64_t window) override;
    std::vector<MonitorRect> monitors() override;
};

}  // namespace wrenhold::screenshare
