/*
 * Looks up environment variables, copying each value because a later setenv may change the storage
 * getenv points to.
 */
#include "wrenhold/posix/process_environment.hpp"

#include <cstdlib>

namespace wrenhold::posix {

std::optional<std::string> ProcessEnvironment::get(const std::string& name) const {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

}  // namespace wrenhold::posix
