/*
 * Formats diagnostic lines and writes each to standard error as a single block, line end included.
 */
#include "core/diagnostic_log.hpp"

#include <cstdarg>
#include <cstdio>

namespace wrenhold::appaudio_helper {

void StandardErrorLog::line(std::string_view text) {
    // One write per line so that lines from the audio thread never interleave.
    std::string complete(text);
    complete.push_back('\n');
    std::fwrite(complete.data(), 1, complete.size(), stderr);
    std::fflush(stderr);
}

std::string format_line(const char* format, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    // Returns the length the full text would need, which may exceed the buffer; the result is then
    // cut to 511 characters.
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    // A negative length reports a formatting error and yields an empty line.
    if (length < 0) return {};
    return std::string(buffer, static_cast<std::size_t>(length) < sizeof buffer
                                   ? static_cast<std::size_t>(length)
                                   : sizeof buffer - 1);
}

}  // namespace wrenhold::appaudio_helper
