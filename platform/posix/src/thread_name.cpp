#include "wrenhold/platform/thread_name.hpp"

#include <pthread.h>

#include <string>

namespace wrenhold::platform {

namespace {

// pthread_setname_np refuses a name longer than this instead of cutting it.
constexpr std::size_t kMaxNameLength = 15;

}  // namespace

void name_this_thread(std::string_view name) {
    const std::string kept(name.substr(0, kMaxNameLength));
    (void)::pthread_setname_np(::pthread_self(), kept.c_str());
}

}  // namespace wrenhold::platform
