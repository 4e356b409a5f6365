#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "screenshare/desktop_lookup.hpp"
#include "screenshare/result_cache.hpp"
#include "wrenhold/platform/process.hpp"

namespace wrenhold::screenshare {

using Json = nlohmann::ordered_json;

// Which kinds of sources a picker asked for.
struct SourceKinds {
    bool screens = true;
    bool windows = true;
    bool operator==(const SourceKinds&) const = default;
};

// Both kinds, unless `opts` is an object whose "types" is an array.
SourceKinds source_kinds(const Json& opts);

// A top-level window a person can pick.
struct WindowSource {
    std::uint64_t handle = 0;
    std::string title;
};

Json monitor_sources(const std::vector<MonitorRect>& monitors);
Json window_sources(const std::vector<WindowSource>& windows);

// The Windows listing script for the two kinds.
std::string desktop_sources_script(SourceKinds kinds);

// The "sources" array the listing script wrote, or an empty array.
Json parse_desktop_sources_output(const Result<platform::CompletedProcess>& done);

// The picker's sources, remembered for 5 seconds per request kind.
class DesktopSources {
public:
    static constexpr std::int64_t kFreshSeconds = 5;
    using Compute = std::function<Json(SourceKinds)>;

    DesktopSources(const platform::Clock& clock, Compute compute)
        : cache_(clock, kFreshSeconds), compute_(std::move(compute)) {}

    Json list(const Json& opts);

private:
    CachedSlot<std::pair<SourceKinds, Json>> cache_;
    Compute compute_;
};

}  // namespace wrenhold::screenshare

namespace wrenhold::screenshare {

// This platform's top-level windows (Linux: X11).
std::vector<WindowSource> native_top_level_windows();

}  // namespace wrenhold::screenshare
