// The Windows side of the helper search: picked by CMake, not by #ifdef.
#include <system_error>

#include "appaudio/helper_search.hpp"
#include "wrenhold/platform/executable_path.hpp"

namespace wrenhold::appaudio {

HelperProfile running_helper_profile() { return windows_helper_profile(); }

SearchFolders running_search_folders() {
    SearchFolders folders;
    if (auto executable = platform::current_executable_path()) {
        // An installed shell keeps its resources beside the executable.
        folders.resources = executable->parent_path();
        folders.executable = executable->parent_path();
    }
    std::error_code error;
    auto working = std::filesystem::current_path(error);
    if (!error) {
        folders.working = working;
    }
    return folders;
}

}  // namespace wrenhold::appaudio
