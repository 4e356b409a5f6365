/*
 * Runs parse_absolute_url over a table of texts, checking first whether each one parses and then,
 * for accepted texts, the scheme and host. Rows for refused texts leave both at their defaults,
 * which are not compared.
 */
#include "shell/windows/absolute_url.hpp"

#include <gtest/gtest.h>

namespace wrenhold::shell {
namespace {

struct UrlCase {
    const char* text;
    bool parses;
    const char* scheme = "";
    const char* host = "";
};

// GoogleTest finds this through argument-dependent lookup and shows the text in failure messages
// instead of the struct's raw bytes.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class AbsoluteUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(AbsoluteUrlTest, ReadsSchemeAndHostOrRefuses) {
    auto url = parse_absolute_url(GetParam().text);
    ASSERT_EQ(url.has_value(), GetParam().parses);
    if (url) {
        EXPECT_EQ(url->scheme, GetParam().scheme);
        EXPECT_EQ(url->host, GetParam().host);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AbsoluteUrlTest,
    ::testing::Values(UrlCase{"https://example.com/path?q=1#f", true, "https", "example.com"},
                      UrlCase{"HTTPS://Example.COM", true, "https", "example.com"},
                      UrlCase{"https://user:pw@example.com:8443/x", true, "https", "example.com"},
                      UrlCase{"https://x.com@evil.net/", true, "https", "evil.net"},
                      UrlCase{"http://[::1]:8080/", true, "http", "[::1]"},
                      UrlCase{"mailto:someone@example.com", true, "mailto", ""},
                      UrlCase{"data:text/html,hi", true, "data", ""},
                      UrlCase{"file:///tmp/page.html", true, "file", ""}, UrlCase{"not a url", false},
                      UrlCase{"", false}, UrlCase{"example.com/path", false},
                      UrlCase{"/relative/path", false}, UrlCase{"://no-scheme", false},
                      UrlCase{"1http://x.com", false}, UrlCase{"https:example.com", false},
                      UrlCase{"https://", false}, UrlCase{"https:///path", false},
                      UrlCase{"https://x.com:80a/", false}, UrlCase{" https://x.com", false},
                      UrlCase{"https://x.com/\npath", false}, UrlCase{"http://[::1/", false}));

}  // namespace
}  // namespace wrenhold::shell
