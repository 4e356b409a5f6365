#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wrenhold::shell {

// Bytes read from a child or a tool as UTF-8 text. Every maximal invalid
// subpart (the longest start of a sequence that could still have become
// valid, or else one byte) becomes one U+FFFD, as browsers decode, so a
// character cut off at the end of a read shows as a single replacement.
std::string utf8_lossy(std::string_view bytes);

// Why the bytes are not valid UTF-8, naming the first bad sequence and where
// it starts; empty when they are valid.
std::optional<std::string> utf8_problem(std::string_view bytes);

}  // namespace wrenhold::shell
