/*
 * Holds the compile-time settings of the secondary windows: their labels, titles and sizes, the
 * environment switches that enable two of them, and the sign-in targets. A sign-in target ties a
 * window to its start page and to one of the domain arrays.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "shell/app/app_config.hpp"

namespace wrenhold::shell {

// The windows pages open besides the main window, and where sign-in windows
// may go. The outside services' hosts are configuration: they change when
// the services move, never with our code.

inline constexpr std::uint32_t kSecondaryBackground = 0x1E1F22;

// The first pair is the opening size and the second the minimum: 1040 by 760, with a lower limit
// of 760 by 560.
inline constexpr WindowConfig kWizardWindow{
    "screenshare-wizard", "Wrenhold Screen Share Wizard", {1040, 760}, {760, 560}};
inline constexpr std::string_view kWizardPage = "index.html?standalone=screenshare-wizard";
inline constexpr std::string_view kWizardLogTag = "[screenshare-wizard]";

inline constexpr WindowConfig kPasskeyWindow{"passkey", "Wrenhold - Sign in", {480, 640}, {420, 560}};

inline constexpr std::string_view kPasskeySwitch = "WRENHOLD_DESKTOP_PASSKEY_WEBVIEW";
inline constexpr std::string_view kWizardSwitch = "WRENHOLD_DESKTOP_STANDALONE_WIZARD";

inline constexpr std::array<std::string_view, 4> kXDomains{"x.com", "twitter.com", "abs.twimg.com", "t.co"};
inline constexpr std::array<std::string_view, 6> kYouTubeDomains{
    "google.com",  "accounts.google.com",   "youtube.com",
    "gstatic.com", "googleusercontent.com", "googleapis.com"};
// The six YouTube sign-in domains plus googlevideo.com and ytimg.com.
inline constexpr std::array<std::string_view, 8> kTheaterDomains{
    "google.com",     "accounts.google.com", "youtube.com", "gstatic.com", "googleusercontent.com",
    "googleapis.com", "googlevideo.com",     "ytimg.com"};

inline constexpr std::string_view kXSignInPage = "https://x.com/i/flow/login";
inline constexpr std::string_view kYouTubeSignInPage =
    "https://accounts.google.com/signin/v2/identifier?service=youtube";

// A window that shows an outside service's own sign-in page.
struct SignInTarget {
    WindowConfig window;
    std::string_view start_page;
    // A view, not a copy: the array behind it must outlive the target, as the constexpr arrays
    // above do by lasting for the whole program.
    std::span<const std::string_view> domains;
};

inline constexpr SignInTarget kXSignIn{
    {"embed-login-x", "Log in to X", {1000, 700}, {0, 0}}, kXSignInPage, kXDomains};
inline constexpr SignInTarget kYouTubeSignIn{
    {"embed-login-youtube", "Log in to YouTube", {1000, 700}, {0, 0}}, kYouTubeSignInPage, kYouTubeDomains};
// Starts on the same page as kYouTubeSignIn, but has a label of its own and the longer domain
// list.
inline constexpr SignInTarget kTheaterSignIn{
    {"theater-youtube-cookie", "Authorize YouTube Cookies for Theater", {1000, 760}, {0, 0}},
    kYouTubeSignInPage,
    kTheaterDomains};

}  // namespace wrenhold::shell
