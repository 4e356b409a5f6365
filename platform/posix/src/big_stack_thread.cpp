/*
 * Runs a callable on a pthread with a chosen stack size and waits for it to end. The thread gets
 * only a pointer to the caller's fn, which stays valid because the call joins before it returns.
 */
#include "wrenhold/posix/big_stack_thread.hpp"

#include <pthread.h>

namespace wrenhold::posix {

namespace {
void* trampoline(void* arg) {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
}
}  // namespace

bool run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& fn) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        return false;
    }
    pthread_t thread;
    // When the system refuses the stack size, no thread is created and fn never runs.
    bool created =
        pthread_attr_setstacksize(&attributes, stack_bytes) == 0 &&
        pthread_create(&thread, &attributes, &trampoline, const_cast<std::function<void()>*>(&fn)) == 0;
    pthread_attr_destroy(&attributes);
    if (created) {
        pthread_join(thread, nullptr);
    }
    return created;
}

}  // namespace wrenhold::posix
