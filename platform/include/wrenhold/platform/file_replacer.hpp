#pragma once

#include <filesystem>
#include <string_view>

#include "wrenhold/core/result.hpp"

namespace wrenhold::platform {

// Replaces a file's contents so that a crash or a full disk at any moment
// leaves either the old file or the new one, never a truncated mix.
class FileReplacer {
public:
    virtual ~FileReplacer() = default;
    virtual Status replace(const std::filesystem::path& target, std::string_view bytes) const = 0;
};

// The operating system's replacer, from the backend the build picked.
const FileReplacer& system_file_replacer();

}  // namespace wrenhold::platform
