#pragma once

#include <span>
#include <string>

namespace wrenhold::appaudio {

// Standard base64 with "=" padding and no line breaks.
std::string base64_encode(std::span<const char> bytes);

}  // namespace wrenhold::appaudio
