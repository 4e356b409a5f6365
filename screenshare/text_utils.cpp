#include "screenshare/text_utils.hpp"

#include <algorithm>
#include <cstdint>

namespace wrenhold::screenshare {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

bool equals_ignore_case(std::string_view a, std::string_view b) {
    return shell::ascii_equals_ignoring_case(a, b);
}

bool contains_ignore_case(std::string_view haystack, std::string_view needle) {
    return ascii_lower(haystack).find(ascii_lower(needle)) != std::string::npos;
}

bool is_blank(std::string_view text) { return trim(text).empty(); }

std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t max) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (max - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::vector<std::string_view> trimmed_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        lines.push_back(
            trim(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    }
    return lines;
}

}  // namespace wrenhold::screenshare
