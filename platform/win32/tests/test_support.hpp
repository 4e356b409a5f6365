#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "wrenhold/platform/executable_path.hpp"

namespace wrenhold::win32::testing {

// The child program built beside the tests.
inline std::filesystem::path test_child() {
    auto self = platform::current_executable_path();
    return self.value().parent_path() / "win32_test_child.exe";
}

// A fresh folder under the user's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("wrenhold-test-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(next_++));
        std::filesystem::create_directories(path_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    static inline int next_ = 0;
    std::filesystem::path path_;
};

}  // namespace wrenhold::win32::testing
