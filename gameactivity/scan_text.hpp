#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wrenhold::gameactivity {

// Without ASCII white space (space, tab, CR, LF, VT, FF) at either end.
std::string_view trim_space(std::string_view text);

// Only A to Z changed to a to z; other bytes, UTF-8 ones included, stay.
std::string ascii_lower(std::string_view text);

// Why the bytes are not valid UTF-8, naming the first bad sequence; empty when valid.
std::optional<std::string> utf8_problem(std::string_view bytes);

// The bytes as UTF-8 text, each invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace wrenhold::gameactivity
