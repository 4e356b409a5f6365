#pragma once

#include <filesystem>
#include <string>

#include "wrenhold/platform/executable_path.hpp"

namespace wrenhold::screenshare::testing {

// The build puts every program in one folder: the programs a test starts are
// found beside the running test, so no build folder's path is compiled in.
inline std::filesystem::path programs_folder() {
    auto self = platform::current_executable_path();
    return self ? self->parent_path() : std::filesystem::path(".");
}

inline std::string host_binary() { return (programs_folder() / "wrenhold-host").string(); }

#ifdef SCREENSHARE_SAMPLES_FROM_BIN
inline std::filesystem::path samples_folder() { return programs_folder() / SCREENSHARE_SAMPLES_FROM_BIN; }
#endif

}  // namespace wrenhold::screenshare::testing
