/*
 * Replaces a file so that its name leads to the old bytes or to the complete new ones. replace()
 * fills a temporary file through write_step_, flushes and closes it, and only then renames it over
 * the target. A step that fails before the rename is done unlinks the temporary file and leaves
 * the target as it was.
 */
#include "wrenhold/posix/atomic_file_replacer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "errno_text.hpp"

namespace wrenhold::posix {

namespace {

Error errno_error(const std::string& what, const std::filesystem::path& path) {
    return fail(what + " " + path.string() + ": " + detail::errno_text(errno));
}

}  // namespace

AtomicFileReplacer::AtomicFileReplacer() : write_step_(&AtomicFileReplacer::write_all) {}

// write() may take fewer bytes than asked: if 4 of 10 go out, the view shrinks to the other 6 and
// the loop writes on. A call interrupted by a signal is repeated.
Status AtomicFileReplacer::write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(detail::errno_text(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return Ok{};
}

Status AtomicFileReplacer::replace(const std::filesystem::path& target, std::string_view bytes) const {
    auto temp = target;
    // mkstemp fills in the six X characters. The file sits beside the target because rename cannot
    // cross file systems.
    temp += ".tmp-XXXXXX";
    std::string temp_name = temp.string();
    int fd = ::mkstemp(temp_name.data());
    if (fd < 0) {
        return errno_error("cannot create a temporary file for", target);
    }
    // The argument is built before close and unlink run, so its text still holds the errno of the
    // failed step.
    auto discard = [&](Error error) -> Status {
        ::close(fd);
        ::unlink(temp_name.c_str());
        return error;
    };
    if (::fchmod(fd, 0644) != 0) {
        return discard(errno_error("cannot set the mode of", temp_name));
    }
    if (auto written = write_step_(fd, bytes); !written) {
        return discard(fail("cannot write " + temp_name + ": " + written.error().message));
    }
    // Flushed before the rename, or a crash could leave the target's name on a file whose data
    // never reached the disk.
    if (::fsync(fd) != 0) {
        return discard(errno_error("cannot flush", temp_name));
    }
    if (::close(fd) != 0) {
        ::unlink(temp_name.c_str());
        return errno_error("cannot close", temp_name);
    }
    if (::rename(temp_name.c_str(), target.c_str()) != 0) {
        auto error = errno_error("cannot replace", target);
        ::unlink(temp_name.c_str());
        return error;
    }
    // Make the rename itself durable.
    if (int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Ok{};
}

}  // namespace wrenhold::posix

namespace wrenhold::platform {

const FileReplacer& system_file_replacer() {
    static const posix::AtomicFileReplacer replacer;
    return replacer;
}

}  // namespace wrenhold::platform
