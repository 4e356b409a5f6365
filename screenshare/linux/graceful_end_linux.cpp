#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

#include "screenshare/graceful_end.hpp"

namespace wrenhold::screenshare {

namespace {

// A pidfd names the process itself, not its number, so a signal can never
// reach another process that got the number after this one was reaped.
class PidfdEnd final : public GracefulEnd {
public:
    explicit PidfdEnd(int fd) : fd_(fd) {}
    ~PidfdEnd() override { ::close(fd_); }
    void request() override { (void)::syscall(SYS_pidfd_send_signal, fd_, SIGTERM, nullptr, 0); }
    bool wait(std::chrono::milliseconds bound) override {
        pollfd ended{fd_, POLLIN, 0};
        return ::poll(&ended, 1, static_cast<int>(bound.count())) > 0;
    }

private:
    int fd_;
};

}  // namespace

std::unique_ptr<GracefulEnd> watch_for_graceful_end(int pid) {
    // glibc 2.36 declares the wrappers without C linkage for C++; the calls are plain.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return nullptr;
    return std::make_unique<PidfdEnd>(fd);
}

}  // namespace wrenhold::screenshare
