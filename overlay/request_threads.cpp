/*
 * Runs queued jobs on a fixed set of threads that share one queue, one mutex and one stop flag.
 */
#include "overlay/request_threads.hpp"

#include <utility>

#include "wrenhold/platform/thread_name.hpp"

namespace wrenhold::overlay {

RequestThreads::RequestThreads(std::size_t count, std::size_t queue_limit, std::string name)
    : queue_limit_(queue_limit), name_(std::move(name)) {
    for (std::size_t i = 0; i < count; ++i) {
        threads_.emplace_back([this] {
            platform::name_this_thread(name_);
            serve();
        });
    }
}

RequestThreads::~RequestThreads() { shutdown(); }

bool RequestThreads::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || jobs_.size() >= queue_limit_) {
            return false;
        }
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void RequestThreads::shutdown() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a thread about to sleep cannot miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void RequestThreads::serve() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tests the queue, not the flag: after shutdown the threads still take the remaining
            // jobs and end once it is empty.
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without the lock, so other threads can take jobs meanwhile. An exception leaving
        // the job would end the process.
        job();
    }
}

}  // namespace wrenhold::overlay
