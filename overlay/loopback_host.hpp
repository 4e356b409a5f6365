#pragma once

#include <string_view>

namespace wrenhold::overlay {

// Whether a request's Host header names this machine's loopback as OBS and the
// client write it: "127.0.0.1" or "localhost", either with a port. A page on a
// foreign name that resolves to 127.0.0.1 (DNS rebinding) sends its own name
// here, so it is refused.
bool is_loopback_host(std::string_view host_header);

}  // namespace wrenhold::overlay
