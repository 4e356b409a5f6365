#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "shell/app/shell_context.hpp"
#include "shell/commands/command_table.hpp"

namespace wrenhold::diagnostics {

inline constexpr std::string_view kConsoleLabel = "voice-debug";
inline constexpr std::string_view kConsoleTitle = "Wrenhold Voice Debug Console";
inline constexpr std::string_view kVoiceDebugEntryEvent = "voice-debug-entry";

// The browser engine refuses longer addresses (Chromium's limit).
inline constexpr std::size_t kMaxPageAddressLength = std::size_t{2} << 20;

// The page as a data: address: "data:text/html;charset=utf-8," and the page
// percent-encoded byte by byte, keeping only ASCII letters, digits and "-._~".
// Nothing when the address would be longer than the engine takes.
std::optional<std::string> data_page_address(std::string_view page);

// The console's own page, embedded in the program.
std::string_view voice_debug_console_page();

// Opens (or brings forward) and closes the console window that shows the page.
class VoiceDebugConsole {
public:
    VoiceDebugConsole(platform::WindowShell& windows, std::string_view page)
        : windows_(windows), page_(page) {}

    // The command's result for switching on or off.
    shell::Json set_enabled(bool enabled);

private:
    platform::WindowShell& windows_;
    std::string_view page_;
};

}  // namespace wrenhold::diagnostics
