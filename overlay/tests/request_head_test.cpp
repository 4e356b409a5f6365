/*
 * Checks how the start of an HTTP request is read from a text buffer that may hold too little or
 * too much. A table pairs each text with the status it must give under the default limits, and a
 * separate test looks at the fields taken from one complete head. No server or socket is involved.
 */
#include "overlay/request_head.hpp"

#include <gtest/gtest.h>

#include <string>

namespace wrenhold::overlay {
namespace {

// Each line is 6 bytes, so even 200 of them make only 1200: these cases reach the limit on lines,
// not the one on bytes.
std::string many_lines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "A: b\r\n";
    return lines;
}

struct HeadCase {
    const char* label;
    std::string text;
    HeadStatus status;
};

class RequestHeadTable : public ::testing::TestWithParam<HeadCase> {};

TEST_P(RequestHeadTable, ReadsOrRefuses) {
    EXPECT_EQ(read_request_head(GetParam().text, HeadLimits{}).status, GetParam().status) << GetParam().label;
}

// The two unfinished oversized texts must give TooLarge rather than Incomplete, or a caller would
// go on reading without end. The pair with 100 and 101 lines pins the limit and shows that the
// request line is not counted.
INSTANTIATE_TEST_SUITE_P(
    Heads, RequestHeadTable,
    ::testing::Values(
        HeadCase{"complete", "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n", HeadStatus::Complete},
        HeadCase{"half", "GET / HTTP/1.1\r\nHost: loc", HeadStatus::Incomplete},
        HeadCase{"http10", "GET / HTTP/1.0\r\n\r\n", HeadStatus::Complete},
        HeadCase{"unknown_version", "GET / HTTP/2.0\r\n\r\n", HeadStatus::Malformed},
        HeadCase{"no_target", "GET  HTTP/1.1\r\n\r\n", HeadStatus::Malformed},
        HeadCase{"folded_line", "GET / HTTP/1.1\r\nHost: a\r\n b\r\n\r\n", HeadStatus::Malformed},
        HeadCase{"two_lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
                 HeadStatus::Malformed},
        HeadCase{"length_and_chunks",
                 "POST / HTTP/1.1\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n",
                 HeadStatus::Malformed},
        HeadCase{"unknown_coding", "POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n",
                 HeadStatus::Malformed},
        HeadCase{"endless_line", "GET / HTTP/1.1\r\nX: " + std::string(20000, 'x'), HeadStatus::TooLarge},
        HeadCase{"many_lines_unfinished", "GET / HTTP/1.1\r\n" + many_lines(200), HeadStatus::TooLarge},
        HeadCase{"many_lines", "GET / HTTP/1.1\r\n" + many_lines(101) + "\r\n", HeadStatus::TooLarge},
        HeadCase{"lines_at_the_limit", "GET / HTTP/1.1\r\n" + many_lines(100) + "\r\n",
                 HeadStatus::Complete}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(RequestHead, ReadsWhatTheServerNeeds) {
    // The leading empty line is skipped, yet it counts in the length, which ends where the body
    // begins. Header names match in either case, and both Host lines are kept in order.
    const std::string head =
        "\r\nPOST /x HTTP/1.1\r\nhost: 127.0.0.1:3620\r\nHOST: b\r\ncontent-length: 12\r\n"
        "Connection: keep-alive, Close\r\n\r\n";
    auto reading = read_request_head(head + "body", HeadLimits{});
    ASSERT_EQ(reading.status, HeadStatus::Complete);
    EXPECT_EQ(reading.head.method, "POST");
    EXPECT_EQ(reading.head.hosts, (std::vector<std::string>{"127.0.0.1:3620", "b"}));
    EXPECT_EQ(reading.head.content_length, 12u);
    EXPECT_TRUE(reading.head.wants_close);
    EXPECT_FALSE(reading.head.chunked);
    EXPECT_EQ(reading.length, head.size());
}

}  // namespace
}  // namespace wrenhold::overlay
