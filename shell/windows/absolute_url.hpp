#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wrenhold::shell {

// The parts of an absolute URL the window commands look at.
struct AbsoluteUrl {
    std::string scheme;  // lower case, without ":"
    std::string host;    // lower case, without user-info and port; empty for URLs with no authority
};

// Reads text as an absolute URL: a scheme, ":" and a rest. Web schemes (http,
// https, ws, wss, ftp, file) need "//" and, but for file, a host. Text with
// spaces or control characters is refused rather than cleaned up, so what is
// accepted is what a browser would load. Windows that show the URL parse it
// again with the window system's own parser.
std::optional<AbsoluteUrl> parse_absolute_url(std::string_view text);

}  // namespace wrenhold::shell
