/*
 * Gives the folder that holds the running executable, or nothing when its path is unknown or has
 * no parent.
 */
#include "screenshare/program_location.hpp"
#include "wrenhold/platform/executable_path.hpp"

namespace wrenhold::screenshare {

std::optional<std::filesystem::path> program_directory() {
    auto self = platform::current_executable_path();
    if (!self || !self->has_parent_path()) {
        return std::nullopt;
    }
    return self->parent_path();
}

}  // namespace wrenhold::screenshare
