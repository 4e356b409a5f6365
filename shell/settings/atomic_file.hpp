#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "wrenhold/core/result.hpp"

namespace wrenhold::shell {

// Replaces a file's contents so that a crash or a full disk at any moment
// leaves either the old file or the new one, never a truncated mix.
// The bytes go to a temporary file beside the target, are flushed to disk,
// and the temporary file is renamed over the target.
class AtomicFileWriter {
public:
    // Writes one piece of the temporary file; replaceable so tests can fail a write halfway.
    using WriteStep = std::function<Status(int fd, std::string_view bytes)>;

    AtomicFileWriter();
    explicit AtomicFileWriter(WriteStep step) : write_step_(std::move(step)) {}

    Status write(const std::filesystem::path& target, std::string_view bytes) const;

    static Status write_all(int fd, std::string_view bytes);

private:
    WriteStep write_step_;
};

}  // namespace wrenhold::shell
