#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "wrenhold/core/result.hpp"

namespace wrenhold::desktop {

// Starts program with these arguments (the first is the name it was called
// by) as a process of its own: a new session, none of this process's open
// files, nothing waited for. Called when this instance has let go of its
// windows and single-instance guard, so the new one does not hand over to it.
Status start_again(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace wrenhold::desktop
