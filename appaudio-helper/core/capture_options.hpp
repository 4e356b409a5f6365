#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wrenhold::appaudio_helper {

inline constexpr std::int32_t minimum_sample_rate = 8000;
inline constexpr std::int32_t maximum_sample_rate = 192000;
inline constexpr std::int32_t maximum_channels = 8;

struct CaptureOptions {
    std::uint32_t target_process_id = 0;  // 0: not given
    std::uint64_t window_handle = 0;      // 0: not given; looked at only without a process id
    std::int32_t sample_rate = 48000;
    std::int32_t channels = 2;
    bool include_child_processes = false;
};

// Either options ready to use, or the complete "error: ..." line (without
// the line end) that ends the program with status 1.
struct ArgumentScan {
    CaptureOptions options;
    std::optional<std::string> error_line;
};

// Scans the arguments that follow the program name, clamps the rate and
// channel count and checks that a target was named.
ArgumentScan scan_arguments(std::span<const std::string_view> arguments);

// Reads a value the way strtol/strtoull do (leading white space, a sign,
// digits up to the first other character). Empty when there is no digit or
// the value does not fit the width; a negative value never fits an unsigned width.
std::optional<std::int64_t> read_signed_decimal(std::string_view text, std::int64_t minimum,
                                                std::int64_t maximum);
std::optional<std::uint64_t> read_unsigned_decimal(std::string_view text, std::uint64_t maximum);

}  // namespace wrenhold::appaudio_helper
