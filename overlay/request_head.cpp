/*
 * Parses the head of an HTTP/1.x request from the bytes received so far. It keeps no state between
 * calls: the caller passes the grown buffer again and gets Incomplete until the blank line has
 * arrived. The request line is checked first, then the header lines one by one, and only what
 * names the host, frames the body or closes the connection is recorded. Conflicting body lengths
 * end as Malformed, a head beyond the limits as TooLarge.
 */
#include "overlay/request_head.hpp"

#include <algorithm>
#include <charconv>

#include "shell/text/ascii_case.hpp"

namespace wrenhold::overlay {

namespace {

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool same_word(std::string_view a, std::string_view b) { return shell::ascii_equals_ignoring_case(a, b); }

// Whether a comma-separated header value lists the word.
bool lists(std::string_view value, std::string_view word) {
    while (!value.empty()) {
        const auto comma = value.find(',');
        if (same_word(trim(value.substr(0, comma)), word)) return true;
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return false;
}

bool is_token(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    });
}

HeadReading malformed() { return {.status = HeadStatus::Malformed}; }

// "METHOD target HTTP/1.x"
bool read_request_line(std::string_view line, RequestHead& head) {
    const auto first_space = line.find(' ');
    const auto last_space = line.rfind(' ');
    // Cuts at the first and the last space: in "GET / HTTP/1.1" these are 3 and 5, which leaves a
    // target of one character. A line with one space has no target or no version.
    if (first_space == std::string_view::npos || last_space == first_space) return false;
    const auto method = line.substr(0, first_space);
    const auto version = line.substr(last_space + 1);
    if (!is_token(method) || line.substr(first_space + 1, last_space - first_space - 1).empty()) return false;
    if (version == "HTTP/1.0") {
        // HTTP/1.0 closes by default, and no later header sets this back to false.
        head.wants_close = true;
    } else if (version != "HTTP/1.1") {
        return false;
    }
    head.method = std::string(method);
    return true;
}

}  // namespace

HeadReading read_request_head(std::string_view received, const HeadLimits& limits) {
    // Blank lines before a request are allowed and skipped.
    std::size_t start = 0;
    while (received.substr(start, 2) == "\r\n") start += 2;
    const auto end = received.find("\r\n\r\n", start);
    if (end == std::string_view::npos) {
        // Counts line feeds as well as bytes, so many short lines are refused before the byte
        // limit. The extra one is the request line: with a limit of 100, the 102nd line feed is
        // too many.
        const bool too_large =
            received.size() - start > limits.max_bytes ||
            static_cast<std::size_t>(std::count(received.begin() + static_cast<std::ptrdiff_t>(start),
                                                received.end(), '\n')) > limits.max_header_lines + 1;
        return {.status = too_large ? HeadStatus::TooLarge : HeadStatus::Incomplete};
    }
    if (end + 4 - start > limits.max_bytes) return {.status = HeadStatus::TooLarge};

    // The length counts from the start of the buffer, skipped blank lines included, so it is also
    // where the body begins.
    HeadReading reading{.status = HeadStatus::Complete, .length = end + 4};
    RequestHead& head = reading.head;
    std::string_view text = received.substr(start, end - start);
    auto line_end = text.find("\r\n");
    if (!read_request_line(text.substr(0, line_end), head)) return malformed();
    std::size_t lines = 0;
    bool has_length = false;
    // The text ends before the final blank line, so the last header has no line end and stops the
    // loop. A request without headers never enters it.
    while (line_end != std::string_view::npos) {
        text.remove_prefix(line_end + 2);
        line_end = text.find("\r\n");
        const auto line = text.substr(0, line_end);
        if (++lines > limits.max_header_lines) return {.status = HeadStatus::TooLarge};
        const auto colon = line.find(':');
        // No folded lines, no bare line feeds, no space before the colon.
        if (colon == std::string_view::npos || !is_token(line.substr(0, colon)) ||
            line.find('\n') != std::string_view::npos) {
            return malformed();
        }
        const auto name = line.substr(0, colon);
        const auto value = trim(line.substr(colon + 1));
        if (same_word(name, "host")) {
            head.hosts.emplace_back(value);
        } else if (same_word(name, "content-length")) {
            std::uint64_t length = 0;
            // The whole value must be digits: "+5", "-1" and "5, 5" fail, and so does a number
            // beyond 64 bits.
            auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            // Two different lengths would let a proxy and us read different requests.
            if (error != std::errc() || rest != value.data() + value.size() || value.empty() ||
                (has_length && length != head.content_length)) {
                return malformed();
            }
            has_length = true;
            head.content_length = length;
        } else if (same_word(name, "transfer-encoding")) {
            // The value must be this one word; a list such as "gzip, chunked" is refused.
            if (!same_word(value, "chunked")) return malformed();
            head.chunked = true;
        } else if (same_word(name, "connection") && lists(value, "close")) {
            head.wants_close = true;
        }
    }
    // Checked after the loop because the two headers may come in either order.
    if (head.chunked && has_length) return malformed();
    return reading;
}

}  // namespace wrenhold::overlay
