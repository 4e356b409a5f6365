#pragma once

#include <functional>
#include <string>

namespace wrenhold::gameactivity {

// Starts a detached thread that carries its job's name (at most 15
// characters show in debuggers and `top -H`). Throws std::system_error
// when no thread can be started.
void start_named_thread(const std::string& name, std::function<void()> job);

}  // namespace wrenhold::gameactivity
