/*
 * Splits a URL text from left to right into a scheme and a host, giving nullopt at the first rule
 * the text breaks. The authority is narrowed in steps: cut at the path, then stripped of
 * user-info, then of the port. That order matters, because a password may follow a colon of its
 * own. Both results are lowercased copies, independent of the input buffer.
 */
#include "shell/windows/absolute_url.hpp"

#include <algorithm>
#include <array>

#include "shell/text/ascii_case.hpp"

namespace wrenhold::shell {

namespace {

bool is_alpha(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

bool is_web_scheme(std::string_view scheme) {
    constexpr std::array<std::string_view, 6> kWeb{"http", "https", "ws", "wss", "ftp", "file"};
    return std::find(kWeb.begin(), kWeb.end(), scheme) != kWeb.end();
}

}  // namespace

std::optional<AbsoluteUrl> parse_absolute_url(std::string_view text) {
    if (text.empty() || std::any_of(text.begin(), text.end(), [](char ch) {
            auto byte = static_cast<unsigned char>(ch);
            return byte <= 0x20 || byte == 0x7f;
        })) {
        return std::nullopt;
    }
    auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !is_alpha(text[0])) {
        return std::nullopt;
    }
    std::string_view scheme = text.substr(0, colon);
    if (!std::all_of(scheme.begin(), scheme.end(), [](char ch) {
            return is_alpha(ch) || is_digit(ch) || ch == '+' || ch == '-' || ch == '.';
        })) {
        return std::nullopt;
    }
    AbsoluteUrl url{ascii_lower(scheme), {}};
    std::string_view rest = text.substr(colon + 1);
    if (!rest.starts_with("//")) {
        if (is_web_scheme(url.scheme)) {
            return std::nullopt;
        }
        return url;
    }
    std::string_view authority = rest.substr(2);
    authority = authority.substr(0, authority.find_first_of("/?#\\"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }
    std::string_view host = authority;
    // An IPv6 host has colons of its own, so the port is looked for only after the bracket;
    // "[::1]:8080" gives "[::1]".
    if (host.starts_with('[')) {
        auto close = host.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        std::string_view after = host.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) {
            return std::nullopt;
        }
        host = host.substr(0, close + 1);
    } else if (auto port = host.find(':'); port != std::string_view::npos) {
        std::string_view digits = host.substr(port + 1);
        // An empty port passes, since all_of holds for no characters; the number's range is not
        // checked.
        if (!std::all_of(digits.begin(), digits.end(), is_digit)) {
            return std::nullopt;
        }
        host = host.substr(0, port);
    }
    if (host.empty() && is_web_scheme(url.scheme) && url.scheme != "file") {
        return std::nullopt;
    }
    url.host = ascii_lower(host);
    return url;
}

}  // namespace wrenhold::shell
