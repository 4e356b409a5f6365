#pragma once

#include "wrenhold/platform/system.hpp"

namespace wrenhold::posix {

// The environment of this process, read at each call.
class ProcessEnvironment final : public platform::Environment {
public:
    std::optional<std::string> get(const std::string& name) const override;
};

}  // namespace wrenhold::posix
