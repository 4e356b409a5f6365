#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "wrenhold/core/result.hpp"
#include "wrenhold/platform/system.hpp"

namespace wrenhold::diagnostics {

using Json = nlohmann::ordered_json;

inline constexpr std::string_view kVoiceDebugLogName = "voice-debug.log";
inline constexpr std::string_view kClientDebugLogName = "client-debug.log";

// A long voice session writes a few entries a second; 10 MiB holds hours of
// them, and with the one older file kept beside it a log never takes more
// than twice that on disk.
inline constexpr std::uintmax_t kMaxLogFileBytes = std::uintmax_t{10} << 20;

struct LogPaths {
    std::filesystem::path logs_dir;
    std::filesystem::path voice_debug;
    std::filesystem::path client_debug;
};

// The logs folder under the per-user local application data; nothing when
// that folder is unknown.
std::optional<LogPaths> log_paths(const platform::KnownFolders& folders);

// The entry as one line of compact JSON, line feed included. Text that is not
// valid UTF-8 becomes U+FFFD, and the Unicode line breaks that JSON leaves raw
// are escaped, so that every reader sees exactly one line per entry.
std::string log_line(const Json& entry);

// Whether any text or key in the value is not valid UTF-8.
bool holds_invalid_utf8(const Json& value);

// Appends lines to log files, one complete line per write, and keeps each file
// below a cap by moving it to "<name>.1" (replacing the older one) before a
// line that would take it past the cap.
class LogAppender {
public:
    explicit LogAppender(std::uintmax_t max_file_bytes = kMaxLogFileBytes)
        : max_file_bytes_(max_file_bytes) {}

    // Creates the folder when it is missing. Fails with the reason; callers
    // that must never fail ignore it.
    Status append(const std::filesystem::path& file, std::string_view line);

private:
    std::mutex mutex_;  // one writer at a time, so lines of different calls never mix
    std::uintmax_t max_file_bytes_;
};

// The older file a log is moved to.
std::filesystem::path rotated_path(const std::filesystem::path& file);

}  // namespace wrenhold::diagnostics
