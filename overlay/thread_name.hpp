#pragma once

#include <string>

namespace wrenhold::overlay {

// Names the calling thread after its job (debuggers and `top -H` show at most
// 15 characters).
void name_this_thread(const std::string& name);

}  // namespace wrenhold::overlay
