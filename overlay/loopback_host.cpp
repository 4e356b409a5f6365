/*
 * Accepts a Host header only when its name part equals one of two loopback names and any port
 * after the colon is one to five digits.
 */
#include "overlay/loopback_host.hpp"

#include <algorithm>
#include <array>

#include "shell/text/ascii_case.hpp"

namespace wrenhold::overlay {

namespace {

constexpr std::array<std::string_view, 2> kLoopbackNames = {"127.0.0.1", "localhost"};
constexpr std::size_t kMaxPortDigits = 5;

bool is_port(std::string_view digits) {
    return !digits.empty() && digits.size() <= kMaxPortDigits &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Host names compare without regard to ASCII case.
bool same_name(std::string_view a, std::string_view b) { return shell::ascii_equals_ignoring_case(a, b); }

}  // namespace

bool is_loopback_host(std::string_view host_header) {
    std::string_view name = host_header;
    // The first colon splits the header: "localhost:3620" gives "localhost" and "3620", while
    // "localhost:" and "[::1]:80" fail the digit check on what follows.
    if (auto colon = host_header.find(':'); colon != std::string_view::npos) {
        if (!is_port(host_header.substr(colon + 1))) {
            return false;
        }
        name = host_header.substr(0, colon);
    }
    return std::any_of(kLoopbackNames.begin(), kLoopbackNames.end(),
                       [name](std::string_view loopback) { return same_name(name, loopback); });
}

}  // namespace wrenhold::overlay
