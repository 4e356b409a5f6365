#include "diagnostics/debug_log.hpp"

#include <fstream>
#include <system_error>
#include <vector>

#include "shell/app/app_config.hpp"
#include "shell/text/utf8_lossy.hpp"

namespace wrenhold::diagnostics {

namespace {

// U+0085 (next line), U+2028 (line separator) and U+2029 (paragraph separator):
// JSON may carry them raw, but line readers of several languages split on them.
struct RawLineBreak {
    std::string_view bytes;
    std::string_view escape;
};
constexpr RawLineBreak kRawLineBreaks[] = {
    {"\xC2\x85", "\\u0085"}, {"\xE2\x80\xA8", "\\u2028"}, {"\xE2\x80\xA9", "\\u2029"}};

// In compact JSON these sequences can only stand inside a string, where the
// escape means the same character.
void escape_raw_line_breaks(std::string& text) {
    for (const auto& line_break : kRawLineBreaks) {
        for (auto at = text.find(line_break.bytes); at != std::string::npos;
             at = text.find(line_break.bytes, at + line_break.escape.size())) {
            text.replace(at, line_break.bytes.size(), line_break.escape);
        }
    }
}

}  // namespace

std::optional<LogPaths> log_paths(const platform::KnownFolders& folders) {
    auto local = folders.local_app_data();
    if (!local) {
        return std::nullopt;
    }
    auto dir = *local / shell::kIdentifier / "logs";
    return LogPaths{
        .logs_dir = dir, .voice_debug = dir / kVoiceDebugLogName, .client_debug = dir / kClientDebugLogName};
}

std::string log_line(const Json& entry) {
    auto line = entry.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
    escape_raw_line_breaks(line);
    line.push_back('\n');
    return line;
}

bool holds_invalid_utf8(const Json& value) {
    // A page can nest deeply; walk with a list rather than the call stack.
    std::vector<const Json*> pending{&value};
    while (!pending.empty()) {
        const Json* current = pending.back();
        pending.pop_back();
        if (current->is_string()) {
            if (shell::utf8_problem(current->get_ref<const std::string&>())) return true;
        } else if (current->is_object()) {
            for (const auto& [key, member] : current->items()) {
                if (shell::utf8_problem(key)) return true;
                pending.push_back(&member);
            }
        } else if (current->is_array()) {
            for (const auto& element : *current) pending.push_back(&element);
        }
    }
    return false;
}

std::filesystem::path rotated_path(const std::filesystem::path& file) {
    auto older = file;
    older += ".1";
    return older;
}

Status LogAppender::append(const std::filesystem::path& file, std::string_view line) {
    std::lock_guard lock(mutex_);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        return fail("cannot create " + file.parent_path().string() + ": " + error.message());
    }
    auto size = std::filesystem::file_size(file, error);
    if (!error && size > 0 && size + line.size() > max_file_bytes_) {
        std::filesystem::rename(file, rotated_path(file), error);
        if (error) {
            // Keep logging into the full file rather than lose the entry.
            error.clear();
        }
    }
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) {
        return fail("cannot open " + file.string());
    }
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.flush();
    if (!out) {
        return fail("cannot write to " + file.string());
    }
    return Ok{};
}

}  // namespace wrenhold::diagnostics
