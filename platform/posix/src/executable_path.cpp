/*
 * Finds the running program's own path by resolving the Linux link /proc/self/exe, and returns the
 * system's message when that fails.
 */
#include "wrenhold/platform/executable_path.hpp"

namespace wrenhold::platform {

Result<std::filesystem::path> current_executable_path() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return fail("cannot find the path of this program: " + error.message());
    }
    return path;
}

}  // namespace wrenhold::platform
