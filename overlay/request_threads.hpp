#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wrenhold::overlay {

// The HTTP library's connection queue, served by a fixed number of threads that
// carry their job's name. Each accepted connection is one job; a connection
// that waits for a request holds its thread only as long as the server's idle
// bound, so the other threads keep answering.
class RequestThreads : public httplib::TaskQueue {
public:
    RequestThreads(std::size_t count, std::string name);
    ~RequestThreads() override;
    RequestThreads(const RequestThreads&) = delete;
    RequestThreads& operator=(const RequestThreads&) = delete;

    void enqueue(std::function<void()> job) override;
    // Serves what is queued, then joins the threads.
    void shutdown() override;

private:
    void serve();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::string name_;
    std::vector<std::thread> threads_;
};

}  // namespace wrenhold::overlay
