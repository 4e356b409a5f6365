#pragma once

#include <array>
#include <string_view>

namespace wrenhold::shell {

inline constexpr std::string_view kProductName = "Wrenhold Lantern";
inline constexpr std::string_view kCompanyName = "wrenhold";
inline constexpr std::string_view kVersion = "1.8.1";
inline constexpr std::string_view kIdentifier = "app.wrenhold.desktop";
inline constexpr std::string_view kSettingsFileName = "desktop-settings.json";
inline constexpr std::string_view kEntryPage = "index.html";
inline constexpr std::string_view kDevServerUrl = "http://localhost:5173";

// Pages may start audio and video without a gesture: calls ring, voice plays.
inline constexpr std::string_view kBrowserArguments =
    "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection "
    "--autoplay-policy=no-user-gesture-required";

struct WindowSize {
    int width;
    int height;
};

struct WindowConfig {
    std::string_view label;
    std::string_view title;
    WindowSize size;
    WindowSize minimum;  // {0, 0} when the window has none
};

inline constexpr WindowConfig kMainWindow{"main", "Wrenhold", {1280, 800}, {940, 560}};

struct TrayItem {
    std::string_view id;
    std::string_view text;
};

inline constexpr std::string_view kTrayId = "main";
inline constexpr std::string_view kTrayTooltip = "Wrenhold";
inline constexpr std::array<TrayItem, 2> kTrayMenu{{{"open", "Open Wrenhold"}, {"quit", "Quit"}}};

inline constexpr std::string_view kFatalThreadMessage = "unable to create thread with 8MiB stack";
inline constexpr std::string_view kFatalRunMessage = "error while running Wrenhold";

}  // namespace wrenhold::shell
