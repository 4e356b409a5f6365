/*
 * Checks NavigationGuard against the real domain lists of the sign-in targets, so a change to a
 * list can fail here as well as a change to the matching. Each row names a target, a host and the
 * expected answer, and a fresh guard is built for it.
 */
#include "shell/windows/navigation_guard.hpp"

#include <gtest/gtest.h>

#include "shell/windows/window_config.hpp"

namespace wrenhold::shell {
namespace {

// Copies the domains the same way the sign-in commands do, so the guard tested here is the one
// their windows get.
NavigationGuard guard_for(const SignInTarget& target) {
    return NavigationGuard(std::vector<std::string>(target.domains.begin(), target.domains.end()));
}

struct HostCase {
    const char* name;
    // Points at one of the targets from window_config.hpp; a row holds no copy of the list.
    const SignInTarget* target;
    const char* host;
    bool allowed;
};

void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name << " (" << c.host << ")"; }

class NavigationGuardTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(NavigationGuardTest, AllowsListedDomainsOnADotBoundaryOnly) {
    EXPECT_EQ(guard_for(*GetParam().target).allows(GetParam().host), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, NavigationGuardTest,
    ::testing::Values(HostCase{"entry_itself", &kXSignIn, "x.com", true},
                      HostCase{"www_prefix", &kXSignIn, "www.x.com", true},
                      HostCase{"doubled_www_prefix", &kXSignIn, "www.www.x.com", true},
                      HostCase{"capitals", &kXSignIn, "X.COM", true},
                      HostCase{"sub_domain", &kYouTubeSignIn, "m.youtube.com", true},
                      HostCase{"deep_sub_domain", &kYouTubeSignIn, "a.b.accounts.google.com", true},
                      HostCase{"second_entry", &kXSignIn, "twitter.com", true},
                      HostCase{"same_ending_without_dot", &kXSignIn, "evil-x.com", false},
                      HostCase{"letters_glued_on", &kYouTubeSignIn, "notyoutube.com", false},
                      HostCase{"entry_as_prefix_of_foreign_host", &kXSignIn, "x.com.evil.net", false},
                      HostCase{"entry_as_label_inside", &kYouTubeSignIn, "youtube.com-evil.net", false},
                      HostCase{"trailing_dot_is_another_name", &kXSignIn, "evil.net.", false},
                      HostCase{"no_host", &kXSignIn, "", false},
                      HostCase{"only_www", &kXSignIn, "www.", false},
                      HostCase{"foreign", &kXSignIn, "example.com", false},
                      HostCase{"punycode_look_alike", &kYouTubeSignIn, "xn--yutube-wqf.com", false},
                      HostCase{"ip_address", &kYouTubeSignIn, "142.250.0.1", false},
                      HostCase{"video_host_only_for_theater", &kYouTubeSignIn, "rr1.googlevideo.com", false},
                      HostCase{"video_host_in_theater", &kTheaterSignIn, "rr1.googlevideo.com", true},
                      HostCase{"image_host_in_theater", &kTheaterSignIn, "i.ytimg.com", true},
                      HostCase{"x_domain_not_in_youtube_list", &kYouTubeSignIn, "x.com", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wrenhold::shell
