/*
 * Reads the wall clock for the core, while steady_ms() stays as Clock defines it.
 */
#pragma once

#include "wrenhold/platform/system.hpp"

namespace wrenhold::posix {

class SystemClock final : public platform::Clock {
public:
    std::int64_t now_ms() const override;
};

}  // namespace wrenhold::posix
