/*
 * Runs a job on a detached thread, its name cut to the 15 characters Linux allows before the
 * terminating null.
 */
#include <pthread.h>

#include <thread>

#include "appaudio/named_thread.hpp"

namespace wrenhold::appaudio {

void start_detached_thread(const std::string& name, std::function<void()> job) {
    std::thread([name, job = std::move(job)] {
        ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
        job();
    }).detach();
}

}  // namespace wrenhold::appaudio
