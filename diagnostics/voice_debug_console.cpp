/*
 * Opens and closes the voice debug console, a window whose whole page travels inside its address.
 * Switching on first looks for a window with the console's label and brings it forward; otherwise
 * it encodes the page and asks the window shell for a new window. Whether the console is open is
 * asked of the window shell each time and not stored here, so a window the user closed is simply
 * opened again.
 */
#include "diagnostics/voice_debug_console.hpp"

namespace wrenhold::shell {
std::string_view voice_debug_console_html();
}

namespace wrenhold::diagnostics {

namespace {

using shell::Json;

constexpr std::string_view kDataPrefix = "data:text/html;charset=utf-8,";

bool kept_as_is(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

Json switched_off() { return {{"ok", true}, {"enabled", false}}; }

}  // namespace

std::optional<std::string> data_page_address(std::string_view page) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string address(kDataPrefix);
    // Three characters per byte is the worst case, so the string never has to grow.
    address.reserve(kDataPrefix.size() + page.size() * 3);
    for (char c : page) {
        // Where char is signed, a byte such as 0xFF would be negative and the shift below would
        // index outside kHex.
        auto byte = static_cast<unsigned char>(c);
        if (kept_as_is(byte)) {
            address.push_back(c);
        } else {
            address.push_back('%');
            // The high half comes first: 0xC3 gives %C3.
            address.push_back(kHex[byte >> 4]);
            address.push_back(kHex[byte & 0x0F]);
        }
        // Checking inside the loop ends an oversized page early; an address of exactly the limit
        // still passes.
        if (address.size() > kMaxPageAddressLength) {
            return std::nullopt;
        }
    }
    return address;
}

std::string_view voice_debug_console_page() { return shell::voice_debug_console_html(); }

Json VoiceDebugConsole::set_enabled(bool enabled) {
    const std::string label(kConsoleLabel);
    if (!enabled) {
        windows_.close_window(label);
        return switched_off();
    }
    if (windows_.window_exists(label)) {
        windows_.reveal(label);
        return {{"ok", true}, {"enabled", true}};
    }
    auto address = data_page_address(page_);
    if (!address) {
        return {{"ok", false}, {"enabled", false}, {"reason", "invalid_url"}};
    }
    platform::WindowRequest request;
    request.window = {.label = label,
                      .title = std::string(kConsoleTitle),
                      .width = 900,
                      .height = 540,
                      .minimum_width = 520,
                      .minimum_height = 320};
    request.url = std::move(*address);
    request.access = platform::PageAccess::EventsOnly;
    if (auto opened = windows_.open_window(request); !opened) {
        return {{"ok", false},
                {"enabled", false},
                {"reason", "open_failed"},
                {"message", opened.error().message}};
    }
    return {{"ok", true}, {"enabled", true}};
}

}  // namespace wrenhold::diagnostics
