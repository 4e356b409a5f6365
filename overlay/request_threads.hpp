#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wrenhold::overlay {

// A fixed number of threads, carrying their job's name, that take jobs from a
// queue of bounded length.
class RequestThreads {
public:
    RequestThreads(std::size_t count, std::size_t queue_limit, std::string name);
    ~RequestThreads();
    RequestThreads(const RequestThreads&) = delete;
    RequestThreads& operator=(const RequestThreads&) = delete;

    // False, and the job is not taken, when the queue is full or shut down.
    bool enqueue(std::function<void()> job);
    // Runs what is queued, then joins the threads.
    void shutdown();

private:
    void serve();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::size_t queue_limit_;
    bool stopping_ = false;
    std::string name_;
    std::vector<std::thread> threads_;
};

}  // namespace wrenhold::overlay
