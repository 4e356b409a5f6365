/*
 * Runs a job on a detached thread that first gives itself a name.
 */
#include <pthread.h>

#include <thread>

#include "gameactivity/named_thread.hpp"

namespace wrenhold::gameactivity {

void start_named_thread(const std::string& name, std::function<void()> job) {
    std::thread([name, job = std::move(job)] {
        ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
        job();
    }).detach();
}

}  // namespace wrenhold::gameactivity
