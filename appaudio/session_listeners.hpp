#pragma once

#include <cstddef>
#include <string>

#include "shell/supervisor/pipe_reader.hpp"

namespace wrenhold::appaudio {

inline constexpr std::size_t kStdoutReadBytes = 32768;
inline constexpr std::size_t kStderrReadBytes = 4096;

// The helper's standard output as data events of whole frames; a partial
// frame waits for the next read, and is dropped when the pipe closes.
shell::PipeListener helper_output_listener(const std::string& capture_id);

// Each read of the helper's standard error as one status event.
shell::PipeListener helper_error_listener(const std::string& capture_id);

}  // namespace wrenhold::appaudio
