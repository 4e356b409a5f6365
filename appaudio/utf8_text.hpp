#pragma once

#include <span>
#include <string>

namespace wrenhold::appaudio {

// The bytes as UTF-8 text, each invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::span<const char> bytes);

}  // namespace wrenhold::appaudio
