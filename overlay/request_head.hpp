#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenhold::overlay {

// How much of a request head the server reads before it gives up on it.
struct HeadLimits {
    std::size_t max_bytes = 16 * 1024;  // request line and header lines, with their line ends
    std::size_t max_header_lines = 100;
};

// What the server needs of a request: whom it names, and how to skip its body.
struct RequestHead {
    std::string method;
    std::vector<std::string> hosts;  // every Host header, as sent
    std::uint64_t content_length = 0;
    bool chunked = false;
    bool wants_close = false;  // "Connection: close", or an HTTP/1.0 request
};

enum class HeadStatus {
    Incomplete,  // no blank line yet, and still within the limits
    Complete,
    Malformed,
    TooLarge,  // more bytes or header lines than the limits allow
};

struct HeadReading {
    HeadStatus status = HeadStatus::Incomplete;
    RequestHead head{};
    std::size_t length = 0;  // bytes of the head, blank line included, when Complete
};

// Reads the head at the start of what a connection has received so far.
HeadReading read_request_head(std::string_view received, const HeadLimits& limits);

}  // namespace wrenhold::overlay
