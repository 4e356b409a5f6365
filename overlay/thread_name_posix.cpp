/*
 * Names the calling thread, cutting to 15 bytes because Linux refuses longer names.
 */
#include <pthread.h>

#include "overlay/thread_name.hpp"

namespace wrenhold::overlay {

void name_this_thread(const std::string& name) {
    ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
}

}  // namespace wrenhold::overlay
