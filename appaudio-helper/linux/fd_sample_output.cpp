#include "linux/fd_sample_output.hpp"

#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace wrenhold::appaudio_helper {
namespace {

// Same bound as one capture wait: how late a stop is seen while the pipe is full.
constexpr int room_wait_ms = 150;

}  // namespace

bool FdSampleOutput::write_all(std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        pollfd watch{fd_, POLLOUT, 0};
        const int ready = poll(&watch, 1, room_wait_ms);
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) {
            if (stop_.load()) return false;
            continue;
        }
        if ((watch.revents & POLLOUT) == 0) return false;  // reader gone (POLLERR/POLLHUP) or bad descriptor
        const ssize_t written = ::write(fd_, bytes.data(), std::min<std::size_t>(bytes.size(), PIPE_BUF));
        if (written < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (written <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace wrenhold::appaudio_helper
