#pragma once

#include "wrenhold/platform/file_replacer.hpp"

namespace wrenhold::win32 {

// The bytes go to a temporary file beside the target, are flushed to disk,
// and the temporary file replaces the target with MoveFileExW, which waits
// for the move itself to reach the disk.
class AtomicFileReplacer final : public platform::FileReplacer {
public:
    Status replace(const std::filesystem::path& target, std::string_view bytes) const override;
};

}  // namespace wrenhold::win32
