#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/text/ascii_case.hpp"
#include "shell/text/utf8_lossy.hpp"

namespace wrenhold::screenshare {

// Tool output and launcher stderr decode like every other child's bytes.
using shell::utf8_lossy;

// Trims ASCII white space (space, tab, CR, LF, VT, FF) from both ends.
std::string_view trim(std::string_view text);
// Protocol words and device keys lower-case like every other ASCII text.
using shell::ascii_lower;
bool equals_ignore_case(std::string_view a, std::string_view b);
bool contains_ignore_case(std::string_view haystack, std::string_view needle);
bool is_blank(std::string_view text);

// The lines of a tool's output (LF or CRLF), each trimmed; views into text.
std::vector<std::string_view> trimmed_lines(std::string_view text);

// An unsigned decimal number: an optional leading "+", then digits only, no overflow.
std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t max);

}  // namespace wrenhold::screenshare
