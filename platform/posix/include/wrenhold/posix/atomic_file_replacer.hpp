#pragma once

#include <functional>
#include <string_view>

#include "wrenhold/platform/file_replacer.hpp"

namespace wrenhold::posix {

// The bytes go to a temporary file beside the target, are flushed to disk,
// and the temporary file is renamed over the target; the rename is flushed too.
class AtomicFileReplacer final : public platform::FileReplacer {
public:
    // Writes one piece of the temporary file; replaceable so tests can fail a write halfway.
    using WriteStep = std::function<Status(int fd, std::string_view bytes)>;

    AtomicFileReplacer();
    explicit AtomicFileReplacer(WriteStep step) : write_step_(std::move(step)) {}

    Status replace(const std::filesystem::path& target, std::string_view bytes) const override;

    static Status write_all(int fd, std::string_view bytes);

private:
    WriteStep write_step_;
};

}  // namespace wrenhold::posix
