// A GoogleTest main that gives every test case a deadline of its own.
//
// The Windows test programs run under Wine as one ctest test each, so a case that hangs is only
// caught by the whole program's time-out, minutes later and without its name. Here a case that
// runs past its deadline is named on stderr and the program ends at once with a failure.
// WRENHOLD_TEST_CASE_SECONDS sets the deadline (60 s by default).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

class CaseDeadline : public ::testing::EmptyTestEventListener {
public:
    explicit CaseDeadline(std::chrono::seconds limit) : limit_(limit), watcher_([this] { watch(); }) {}

    CaseDeadline(const CaseDeadline&) = delete;
    CaseDeadline& operator=(const CaseDeadline&) = delete;

    ~CaseDeadline() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        watcher_.join();
    }

    void OnTestStart(const ::testing::TestInfo& info) override {
        {
            std::lock_guard lock(mutex_);
            running_ = std::string(info.test_suite_name()) + "." + info.name();
            deadline_ = std::chrono::steady_clock::now() + limit_;
            armed_ = true;
        }
        changed_.notify_all();
    }

    void OnTestEnd(const ::testing::TestInfo& /*info*/) override {
        {
            std::lock_guard lock(mutex_);
            armed_ = false;
        }
        changed_.notify_all();
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (!armed_) {
                changed_.wait(lock);
                continue;
            }
            if (std::chrono::steady_clock::now() >= deadline_) {
                std::fprintf(stderr, "\n%s did not finish within %lld s: the program stops here\n",
                             running_.c_str(), static_cast<long long>(limit_.count()));
                std::fflush(stderr);
                std::_Exit(1);
            }
            changed_.wait_until(lock, deadline_);
        }
    }

    const std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    bool armed_ = false;
    std::string running_;
    std::chrono::steady_clock::time_point deadline_;
    std::thread watcher_;  // last: it starts once the rest is ready
};

std::chrono::seconds case_limit() {
    const char* text = std::getenv("WRENHOLD_TEST_CASE_SECONDS");
    const long seconds = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : 60);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    auto* deadline = new CaseDeadline(case_limit());
    listeners.Append(deadline);
    const int status = RUN_ALL_TESTS();
    // Taken back from GoogleTest, so that its watcher thread ends here and not at static destruction.
    delete listeners.Release(deadline);
    return status;
}
