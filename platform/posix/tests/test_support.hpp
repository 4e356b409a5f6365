/*
 * Shared helpers for the POSIX tests: temporary folders, small file reads and writes, and child
 * processes run through the shell. The file helpers report no errors, so a failed write shows up
 * only in the checks of the calling test.
 */
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "wrenhold/platform/process.hpp"

namespace wrenhold::posix::testing {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wrenhold-posix-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X characters, so it needs a writable buffer
        // that ends in a null byte.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) == nullptr) {
            std::abort();
        }
        path_ = name.data();
    }
    ~TempDir() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Missing parent folders are created first, and an existing file is replaced.
inline void write_file(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, which lets callers poll for one that does
// not exist yet.
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A /bin/sh script that can be started by its path.
inline void write_script(const std::filesystem::path& path, const std::string& body) {
    write_file(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
}

inline platform::ProcessSpec shell(const std::string& script, std::vector<std::string> script_args = {}) {
    platform::ProcessSpec spec;
    spec.program = "/bin/sh";
    // After -c and the script, the shell takes the next argument as $0, so script_args start at
    // $1.
    spec.args = {"-c", script, "sh"};
    spec.args.insert(spec.args.end(), script_args.begin(), script_args.end());
    return spec;
}

using Reader = Result<std::size_t> (platform::ChildProcess::*)(std::span<char>);

// Reads one pipe to its end; only for children with small output.
inline std::string read_to_end(platform::ChildProcess& child, Reader read) {
    std::string text;
    std::array<char, 4096> buffer{};
    while (true) {
        auto count = (child.*read)(buffer);
        // A read error and the end of the stream both end the loop, and the text gathered so far
        // is returned.
        if (!count || *count == 0) {
            return text;
        }
        text.append(buffer.data(), *count);
    }
}

}  // namespace wrenhold::posix::testing
