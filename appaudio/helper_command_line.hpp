#pragma once

#include <string>
#include <vector>

#include "appaudio/capture_target.hpp"

namespace wrenhold::appaudio {

inline constexpr int kSampleRate = 48000;
inline constexpr int kChannels = 2;
inline constexpr std::size_t kFrameBytes = kChannels * 4;

// The helper's arguments: the fixed stream format, the whole process tree,
// then "--pid" when a process id is usable, else "--hwnd".
std::vector<std::string> helper_arguments(const CaptureTarget& target);

// The session's first status line, naming the helper, the target and the
// arguments it was started with.
std::string start_line(const std::string& helper_path, const CaptureTarget& target,
                       const std::vector<std::string>& arguments);

}  // namespace wrenhold::appaudio
