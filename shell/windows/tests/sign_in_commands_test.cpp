/*
 * Drives the sign-in commands through ShellHarness, whose fake window system records opened and
 * revealed windows. One table covers the full course for each target: open, inspect the request,
 * question its navigation callback, then call again and expect a reveal. A second table covers
 * platform names that must open nothing. The single tests at the end cover a window system that
 * fails and the neighbouring status and logout commands, which must not disturb an open window.
 */
#include <gtest/gtest.h>

#include "shell/tests/fakes.hpp"

namespace wrenhold::shell {
namespace {

using testing::ShellHarness;

// One sign-in target as a page sees it: the call that opens it and the window that must result.
// The values are written out here rather than taken from the configuration, so an accidental
// change there fails the test.
struct SignInCase {
    const char* name;
    std::string command;
    Json args;
    std::string label;
    std::string title;
    // The width is 1000 for all three targets, so only the height varies by row.
    int height;
    std::string start_page;
    // The guard is tried with hosts the sign-in flow needs and with look-alikes or hosts that
    // belong to another target.
    std::vector<std::string> allowed_hosts;
    std::vector<std::string> refused_hosts;
};

void PrintTo(const SignInCase& c, std::ostream* os) { *os << c.name; }

class SignInWindowTest : public ::testing::TestWithParam<SignInCase> {};

TEST_P(SignInWindowTest, OpensTheServicesPageGuardedByItsDomainsAndFocusesItAfterwards) {
    ShellHarness shell;
    const auto& c = GetParam();
    EXPECT_EQ(shell.call(c.command, c.args).value(), (Json{{"ok", true}}));
    // An ASSERT, since the next line would read past the end of an empty list.
    ASSERT_EQ(shell.windows.opened.size(), 1u);
    const auto& request = shell.windows.opened[0];
    EXPECT_EQ(request.window.label, c.label);
    EXPECT_EQ(request.window.title, c.title);
    EXPECT_EQ((std::array{request.window.width, request.window.height}), (std::array{1000, c.height}));
    EXPECT_EQ(request.url, c.start_page);
    // Outside pages: no script of ours and no command.
    EXPECT_EQ(request.access, platform::PageAccess::None);
    EXPECT_TRUE(request.page_scripts.empty());
    EXPECT_FALSE(request.on_page_load);

    // An empty std::function would throw when called, so its presence is asserted before the loops
    // use it.
    ASSERT_TRUE(request.allow_navigation);
    for (const auto& host : c.allowed_hosts) {
        EXPECT_TRUE(request.allow_navigation({"https://" + host + "/", host, true})) << host;
    }
    // Refused hosts are tried both as a top page and in a frame, because the guard must not relax
    // for embedded content.
    for (const auto& host : c.refused_hosts) {
        EXPECT_FALSE(request.allow_navigation({"https://" + host + "/", host, true})) << host;
        EXPECT_FALSE(request.allow_navigation({"https://" + host + "/", host, false}))
            << host << " in a frame";
    }
    // A data: page has no host, and the guard refuses an empty name.
    EXPECT_FALSE(request.allow_navigation({"data:text/html,x", "", true}));

    // Again: the same window comes to the front, its page untouched.
    EXPECT_EQ(shell.call(c.command, c.args).value(), (Json{{"ok", true}}));
    // The count is still 1 and the reveal list holds a single label, so the first call opened
    // without revealing and the second revealed without opening.
    EXPECT_EQ(shell.windows.opened.size(), 1u);
    EXPECT_EQ(shell.windows.revealed, std::vector<std::string>{c.label});
}

// The rows also pin down how narrow the lists are: for x, "abs.twimg.com" is allowed while its
// sibling "pbs.twimg.com" is not, and "i.ytimg.com" is refused for youtube but allowed for
// theater.
INSTANTIATE_TEST_SUITE_P(
    Targets, SignInWindowTest,
    ::testing::Values(SignInCase{"x",
                                 "embed_login_open",
                                 {{"platform", "x"}},
                                 "embed-login-x",
                                 "Log in to X",
                                 700,
                                 "https://x.com/i/flow/login",
                                 {"x.com", "www.x.com", "api.twitter.com", "abs.twimg.com", "t.co"},
                                 {"evil-x.com", "x.com.evil.net", "youtube.com", "pbs.twimg.com"}},
                      SignInCase{"youtube",
                                 "embed_login_open",
                                 {{"platform", "youtube"}},
                                 "embed-login-youtube",
                                 "Log in to YouTube",
                                 700,
                                 "https://accounts.google.com/signin/v2/identifier?service=youtube",
                                 {"accounts.google.com", "m.youtube.com", "www.google.com",
                                  "fonts.gstatic.com", "lh3.googleusercontent.com", "apis.googleapis.com"},
                                 {"notyoutube.com", "google.com.evil.net", "x.com", "i.ytimg.com"}},
                      SignInCase{"theater",
                                 "theater_youtube_cookie_open",
                                 Json::object(),
                                 "theater-youtube-cookie",
                                 "Authorize YouTube Cookies for Theater",
                                 760,
                                 "https://accounts.google.com/signin/v2/identifier?service=youtube",
                                 {"accounts.google.com", "youtube.com", "rr3---sn-abc.googlevideo.com",
                                  "i.ytimg.com"},
                                 {"ytimg.com.evil.net", "evilgooglevideo.com", "x.com"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlatformCase {
    const char* name;
    // Held as Json, not as a string, so that a row can pass a value of the wrong type.
    Json platform;
    std::optional<Json> result;  // nullopt: the call is rejected
};

void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.name; }

class EmbedLoginPlatformTest : public ::testing::TestWithParam<PlatformCase> {};

// Two kinds of failure are kept apart: text that names no platform gets a normal reply with ok
// false, while a value that is not text makes the call itself fail, with an error that mentions
// the argument.
TEST_P(EmbedLoginPlatformTest, KnowsOnlyTheExactPlatformNames) {
    ShellHarness shell;
    auto reply = shell.call("embed_login_open", {{"platform", GetParam().platform}});
    if (!GetParam().result) {
        ASSERT_FALSE(reply.ok());
        EXPECT_NE(reply.error().message.find("platform"), std::string::npos) << reply.error().message;
    } else {
        ASSERT_TRUE(reply.ok()) << reply.error().message;
        EXPECT_EQ(reply.value(), *GetParam().result);
    }
    // Holds for both branches: no row here may open a window.
    EXPECT_TRUE(shell.windows.opened.empty());
}

// The reply repeats the platform text unchanged, so " x" comes back with its leading space.
Json unknown(const std::string& platform) {
    return {{"ok", false}, {"reason", "unknown_platform"}, {"message", "Unknown platform: " + platform}};
}

// Capitals, padding and the empty string are all unknown, as the command neither trims nor
// lowercases the name.
INSTANTIATE_TEST_SUITE_P(Platforms, EmbedLoginPlatformTest,
                         ::testing::Values(PlatformCase{"capital_X", "X", unknown("X")},
                                           PlatformCase{"YouTube", "YouTube", unknown("YouTube")},
                                           PlatformCase{"padded", " x", unknown(" x")},
                                           PlatformCase{"empty", "", unknown("")},
                                           PlatformCase{"twitter", "twitter", unknown("twitter")},
                                           PlatformCase{"not_text", 1, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window system's message is passed on in the reply, and the call still counts as answered,
// which is why value() can be read.
TEST(SignInWindows, ReportTheWindowSystemsErrorWhenNoneOpens) {
    ShellHarness shell;
    shell.windows.open_error = "no display";
    EXPECT_EQ(shell.call("embed_login_open", {{"platform", "youtube"}}).value(),
              (Json{{"ok", false}, {"reason", "open_failed"}, {"message", "no display"}}));
    EXPECT_EQ(shell.call("theater_youtube_cookie_open").value(),
              (Json{{"ok", false}, {"reason", "open_failed"}, {"message", "no display"}}));
}

// Logout and status answer with fixed-looking results while a login window is open; the last check
// makes sure that logout did not close it.
TEST(SignInWindows, PlaceholdersLeaveAnOpenWindowAlone) {
    ShellHarness shell;
    ASSERT_EQ(shell.call("embed_login_open", {{"platform", "x"}}).value(), (Json{{"ok", true}}));
    EXPECT_EQ(shell.call("embed_login_logout", {{"platform", "x"}}).value(), (Json{{"ok", true}}));
    EXPECT_EQ(shell.call("embed_login_status", {{"platform", "x"}}).value()["loggedIn"], false);
    EXPECT_EQ(shell.call("theater_youtube_cookie_status").value(),
              (Json{{"loggedIn", false}, {"cookieCount", 0}}));
    EXPECT_TRUE(shell.windows.window_exists("embed-login-x"));
}

}  // namespace
}  // namespace wrenhold::shell
