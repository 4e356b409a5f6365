#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace wrenhold::platform {

// Names the calling thread after its job, so that debuggers and `top -H`
// tell the shell's threads apart. The system may keep only the first few
// characters (15 on Linux); a name that cannot be set is simply left out.
void name_this_thread(std::string_view name);

// Starts a detached thread that carries its job's name. Throws
// std::system_error when no thread can be started.
inline void start_named_thread(std::string name, std::function<void()> job) {
    std::thread([name = std::move(name), job = std::move(job)] {
        name_this_thread(name);
        job();
    }).detach();
}

}  // namespace wrenhold::platform
