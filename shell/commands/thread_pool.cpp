/*
 * Runs queued jobs on a fixed set of threads, started in the order they were posted. post() queues
 * a job and wakes one worker; work() takes it, runs it with the mutex released, and signals
 * wait_idle() when nothing is queued or running. The queue, busy_ and stopping_ are all guarded by
 * mutex_.
 */
#include "shell/commands/thread_pool.hpp"

#include "wrenhold/platform/thread_name.hpp"

namespace wrenhold::shell {

ThreadPool::ThreadPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) {
        threads_.emplace_back([this] {
            platform::name_this_thread("command-worker");
            work();
        });
    }
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
}

void ThreadPool::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadPool::wait_idle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void ThreadPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Tests the queue rather than stopping_, so jobs still queued at destruction run before
        // the threads end.
        if (jobs_.empty()) {
            return;
        }
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Counted before the unlock, so wait_idle() cannot take an emptied queue for idle while
        // this job runs.
        ++busy_;
        lock.unlock();
        job();
        lock.lock();
        --busy_;
        if (jobs_.empty() && busy_ == 0) {
            idle_.notify_all();
        }
    }
}

}  // namespace wrenhold::shell
