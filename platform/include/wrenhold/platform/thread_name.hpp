#pragma once

#include <string_view>

namespace wrenhold::platform {

// Names the calling thread after its job, so that debuggers and `top -H`
// tell the shell's threads apart. The system may keep only the first few
// characters (15 on Linux); a name that cannot be set is simply left out.
void name_this_thread(std::string_view name);

}  // namespace wrenhold::platform
