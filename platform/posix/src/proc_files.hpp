#pragma once

#include <charconv>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wrenhold::posix::detail {

// Up to `limit` bytes of a small /proc file; nullopt when it cannot be read
// (the process ended, or it belongs to someone we may not look at).
std::optional<std::string> read_proc_file(const std::filesystem::path& path, std::size_t limit);

// A whole text as a decimal number, or nothing.
template <class Number>
std::optional<Number> parse_number(std::string_view text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace wrenhold::posix::detail
