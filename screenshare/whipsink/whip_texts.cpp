#include "whip_texts.hpp"

#include <algorithm>
#include <cctype>

#include "shell/text/ascii_case.hpp"

namespace wrenhold::whip {

namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Splits at `separator` outside double-quoted strings and angle brackets.
std::vector<std::string_view> split_outside_quotes(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    bool bracketed = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == '<') {
            bracketed = true;
        } else if (c == '>') {
            bracketed = false;
        } else if (c == separator && !bracketed) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string unquote(std::string_view value) {
    value = trim(value);
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\' && i + 2 < value.size()) ++i;
        out += value[i];
    }
    return out;
}

std::string percent_encode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void replace_all(std::string& text, std::string_view what, std::string_view with) {
    if (what.empty()) return;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

}  // namespace

std::vector<IceServer> parse_ice_server_links(std::string_view header) {
    std::vector<IceServer> servers;
    for (auto link : split_outside_quotes(header, ',')) {
        auto fields = split_outside_quotes(link, ';');
        auto target = trim(fields.front());
        if (target.size() < 2 || target.front() != '<' || target.back() != '>') continue;
        IceServer server{std::string(trim(target.substr(1, target.size() - 2))), "", ""};
        bool ice_server = false;
        for (std::size_t i = 1; i < fields.size(); ++i) {
            auto field = fields[i];
            auto equals = field.find('=');
            if (equals == std::string_view::npos) continue;
            auto name = shell::ascii_lower(trim(field.substr(0, equals)));
            auto value = unquote(field.substr(equals + 1));
            if (name == "rel") {
                // A relation list may name several relations.
                for (auto relation : split_outside_quotes(value, ' ')) {
                    if (shell::ascii_lower(trim(relation)) == "ice-server") ice_server = true;
                }
            } else if (name == "username") {
                server.username = value;
            } else if (name == "credential") {
                server.credential = value;
            }
        }
        if (ice_server && !server.url.empty()) servers.push_back(std::move(server));
    }
    return servers;
}

bool is_turn(const IceServer& server) {
    auto scheme = shell::ascii_lower(server.url.substr(0, server.url.find(':')));
    return scheme == "turn" || scheme == "turns";
}

std::string webrtcbin_server_uri(const IceServer& server) {
    const auto colon = server.url.find(':');
    if (colon == std::string::npos) return "";
    const auto scheme = shell::ascii_lower(server.url.substr(0, colon));
    auto rest = server.url.substr(colon + 1);
    if (rest.starts_with("//")) rest.erase(0, 2);
    if (rest.empty()) return "";
    if (scheme == "stun" || scheme == "stuns") {
        return "stun://" + rest.substr(0, rest.find('?'));
    }
    if (scheme == "turn" || scheme == "turns") {
        return scheme + "://" + percent_encode(server.username) + ":" + percent_encode(server.credential) +
               "@" + rest;
    }
    return "";
}

std::string refusal_text(unsigned status) {
    std::string why;
    switch (status) {
        case 400:
            why = "bad request";
            break;
        case 401:
        case 403:
            why = "unauthorized";
            break;
        case 404:
            why = "not found";
            break;
        case 405:
            why = "method not allowed";
            break;
        case 409:
            why = "conflict, the stream is already published";
            break;
        case 415:
            why = "unsupported media type";
            break;
        case 429:
            why = "too many requests";
            break;
        default:
            why = status >= 500 && status < 600 ? "server error" : "unexpected answer";
    }
    return "WHIP endpoint refused the offer: " + why + " (HTTP " + std::to_string(status) + ")";
}

std::string scrub_endpoint(std::string text, std::string_view endpoint) {
    if (endpoint.empty()) return text;
    replace_all(text, endpoint, "<whip-endpoint>");
    // The path alone, as a transport error or a redirect might quote it.
    auto scheme_end = endpoint.find("://");
    auto path_start = endpoint.find('/', scheme_end == std::string_view::npos ? 0 : scheme_end + 3);
    if (path_start != std::string_view::npos) {
        auto path = endpoint.substr(path_start);
        if (path.size() > 1) replace_all(text, path, "<whip-endpoint>");
    }
    return text;
}

}  // namespace wrenhold::whip
