#pragma once

#include <string>

#include "wrenhold/platform/system.hpp"

namespace wrenhold::appaudio {

// "<wall-clock ms>-<n>", where n counts capture ids across the whole process
// from 1, so two starts within the same millisecond still differ.
std::string next_capture_id(const platform::Clock& clock);

}  // namespace wrenhold::appaudio
