#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace wrenhold::screenshare {

// A monitor's place on the desktop, in pixels.
struct MonitorRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool primary = false;
    bool operator==(const MonitorRect&) const = default;
};

// What the pipeline needs to know about the desktop it captures.
class DesktopLookup {
public:
    virtual ~DesktopLookup() = default;
    // The process that owns a top-level window, when it can be found.
    virtual std::optional<std::uint32_t> window_process(std::uint64_t window) = 0;
    // The monitors, in the order their "screen:<index>" source ids count them.
    virtual std::vector<MonitorRect> monitors() = 0;
};

}  // namespace wrenhold::screenshare
