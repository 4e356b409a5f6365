#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>

namespace wrenhold::whip_receiver {

// One JSON object a line on standard output: what the tests read.
inline void report(const nlohmann::json& line) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    const auto text = line.dump();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Wall-clock milliseconds, comparable with other processes' clocks.
inline std::int64_t wall_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace wrenhold::whip_receiver
