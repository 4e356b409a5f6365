/*
 * Reads the helper's command line into CaptureOptions. scan_arguments walks the arguments once and
 * hands numeric values to read_signed_decimal or read_unsigned_decimal, which apply their own
 * limits to what read_decimal parsed. The first bad value becomes the error line, but scanning
 * goes on to the end.
 */
#include "core/capture_options.hpp"

#include <algorithm>
#include <limits>

namespace wrenhold::appaudio_helper {
namespace {

bool is_c_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Sign and magnitude are kept apart so that one parser serves both the full unsigned and the full
// signed 64-bit range.
struct DecimalText {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

// Empty when there is no digit or the magnitude overflows 64 bits.
std::optional<DecimalText> read_decimal(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && is_c_space(text[at])) ++at;
    DecimalText value;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        value.negative = text[at] == '-';
        ++at;
    }
    // Remembered to tell "no digits" from zero: "+" and "abc" are refused, "0" is a value and
    // "12ab" reads as 12.
    const std::size_t first_digit = at;
    constexpr std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const auto digit = static_cast<std::uint64_t>(text[at] - '0');
        // Tested before multiplying, as unsigned overflow would wrap silently. With
        // 1844674407370955161 read so far, a next digit of 5 still fits (the 64-bit maximum) and 6
        // is refused.
        if (value.magnitude > (limit - digit) / 10) return std::nullopt;
        value.magnitude = value.magnitude * 10 + digit;
    }
    if (at == first_digit) return std::nullopt;
    return value;
}

std::string invalid_value_line(std::string_view option, std::string_view value) {
    std::string line = "error: invalid value for ";
    line.append(option);
    line.append(": \"");
    line.append(value);
    line.append("\"");
    return line;
}

}  // namespace

std::optional<std::int64_t> read_signed_decimal(std::string_view text, std::int64_t minimum,
                                                std::int64_t maximum) {
    const auto decimal = read_decimal(text);
    if (!decimal) return std::nullopt;
    if (decimal->negative) {
        // For the 32-bit minimum this is 2147483647 + 1 = 2147483648. Negating the 64-bit minimum
        // directly would overflow.
        const auto lowest = static_cast<std::uint64_t>(-(minimum + 1)) + 1;  // |minimum| without overflow
        if (minimum > 0 || decimal->magnitude > lowest) return std::nullopt;
        if (decimal->magnitude == 0) return 0;
        // Subtracting one before the cast and again after it reaches the 64-bit minimum, whose
        // magnitude no int64_t can hold. Zero returned above, since the first subtraction would
        // wrap.
        return -static_cast<std::int64_t>(decimal->magnitude - 1) - 1;
    }
    if (maximum < 0 || decimal->magnitude > static_cast<std::uint64_t>(maximum)) return std::nullopt;
    return static_cast<std::int64_t>(decimal->magnitude);
}

std::optional<std::uint64_t> read_unsigned_decimal(std::string_view text, std::uint64_t maximum) {
    const auto decimal = read_decimal(text);
    if (!decimal) return std::nullopt;
    // strtoul would wrap "-5" to a huge id; an id that was never asked for must not be captured.
    if (decimal->negative && decimal->magnitude != 0) return std::nullopt;
    // The caller's maximum is what makes the later narrowing to 32 bits lossless for a process id.
    if (decimal->magnitude > maximum) return std::nullopt;
    return decimal->magnitude;
}

ArgumentScan scan_arguments(std::span<const std::string_view> arguments) {
    ArgumentScan scan;
    CaptureOptions& options = scan.options;
    auto reject = [&scan](std::string_view option, std::string_view value) {
        // Later errors do not replace the first one.
        if (!scan.error_line) scan.error_line = invalid_value_line(option, value);
    };

    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (argument == "--include-child-processes") {
            options.include_child_processes = true;
            continue;
        }
        const bool takes_value = argument == "--pid" || argument == "--hwnd" || argument == "--sample-rate" ||
                                 argument == "--channels";
        // Unknown arguments are skipped, and so is an option that ends the line without its value.
        if (!takes_value || index + 1 >= arguments.size()) continue;
        // The next argument is taken as the value whatever it looks like: "--pid --channels" is an
        // invalid process id, not two options. A repeated option overwrites the earlier value.
        const std::string_view value = arguments[++index];

        if (argument == "--pid") {
            const auto pid = read_unsigned_decimal(value, std::numeric_limits<std::uint32_t>::max());
            pid ? void(options.target_process_id = static_cast<std::uint32_t>(*pid))
                : reject(argument, value);
        } else if (argument == "--hwnd") {
            const auto handle = read_unsigned_decimal(value, std::numeric_limits<std::uint64_t>::max());
            handle ? void(options.window_handle = *handle) : reject(argument, value);
        } else {
            const auto number = read_signed_decimal(value, std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
            if (!number) {
                reject(argument, value);
            } else if (argument == "--sample-rate") {
                options.sample_rate = static_cast<std::int32_t>(*number);
            } else {
                options.channels = static_cast<std::int32_t>(*number);
            }
        }
    }

    // Out-of-range numbers are adjusted rather than refused: a rate of 4000 becomes 8000, 12
    // channels become 8 and -3 becomes 1.
    options.sample_rate = std::clamp(options.sample_rate, minimum_sample_rate, maximum_sample_rate);
    options.channels = std::clamp(options.channels, 1, maximum_channels);

    // Zero means "not given", so an explicit "--pid 0" without a window handle ends here too. An
    // earlier error line takes precedence.
    if (!scan.error_line && options.target_process_id == 0 && options.window_handle == 0) {
        scan.error_line = "error: --pid <pid> or --hwnd <hwnd> is required";
    }
    return scan;
}

}  // namespace wrenhold::appaudio_helper
