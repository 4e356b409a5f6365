/*
 * Checks which texts count as links that may be opened, first through is_openable_link as a table
 * of cases and then through ShellLinkOpener::open. The accepted ones are http, https, mailto and
 * tel links; paths, program names and other schemes are refused.
 */
#include <gtest/gtest.h>

#include "wrenhold/win32/shell_link_opener.hpp"

namespace wrenhold::win32 {
namespace {

TEST(ShellLinkOpener, HandsOnOnlyLinks) {
    struct Case {
        const char* url;
        bool link;
    };
    for (const auto& [url, link] : {
             Case{"https://wrenhold.example/invite", true},
             Case{"http://localhost:3000/", true},
             Case{"HTTPS://WRENHOLD.EXAMPLE/", true},
             Case{"mailto:someone@wrenhold.example", true},
             Case{"tel:+15550100", true},
             Case{"https://", false},
             Case{"ftp://files.example/", false},
             Case{"file:///C:/Windows/System32/calc.exe", false},
             Case{"C:\\Windows\\System32\\calc.exe", false},
             Case{"calc.exe", false},
             Case{"\\\\server\\share\\setup.exe", false},
             Case{"javascript:alert(1)", false},
             Case{" https://leading.space/", false},
             Case{"", false},
         }) {
        EXPECT_EQ(is_openable_link(url), link) << url;
    }
}

TEST(ShellLinkOpener, RefusesAProgramPathWithoutStartingIt) {
    ShellLinkOpener opener;
    auto result = opener.open("C:\\windows\\system32\\cmd.exe");
    ASSERT_FALSE(result.ok());
    // The wording shows that the link check refused the path, as opposed to an attempt to open it
    // that failed.
    EXPECT_NE(result.error().message.find("not an http, https, mailto or tel link"), std::string::npos);
}

}  // namespace
}  // namespace wrenhold::win32
