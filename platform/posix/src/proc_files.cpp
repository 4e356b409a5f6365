#include "proc_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "unique_fd.hpp"

namespace wrenhold::posix::detail {

std::optional<std::string> read_proc_file(const std::filesystem::path& path, std::size_t limit) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        return std::nullopt;
    }
    // Most of these files are a line of a few dozen bytes and a scan reads
    // thousands of them: start small and grow only for the long ones.
    constexpr std::size_t kFirstRead = 512;
    std::string text(std::min(limit, kFirstRead), '\0');
    std::size_t used = 0;
    while (used < limit) {
        if (used == text.size()) {
            text.resize(std::min(limit, text.size() * 2));
        }
        auto count = ::read(fd.get(), text.data() + used, text.size() - used);
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (count == 0) break;
        used += static_cast<std::size_t>(count);
    }
    text.resize(used);
    return text;
}

}  // namespace wrenhold::posix::detail
