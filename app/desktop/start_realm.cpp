/*
 * Checks an address from the environment and, if it passes, appends it percent-encoded to the
 * entry page's query. Everything here works on strings, and a rejected address leaves the page as
 * it was.
 */
#include "app/desktop/start_realm.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace wrenhold::desktop {

namespace {

constexpr std::size_t kLongestAddress = 2048;

bool starts_with(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool plain_web_address(std::string_view address) {
    // The limit counts the raw address; encoding can make it up to three times as long.
    if (address.empty() || address.size() > kLongestAddress) return false;
    if (!starts_with(address, "http://") && !starts_with(address, "https://")) return false;
    // Printable ASCII only: no spaces, controls or characters that read differently than they open.
    return std::all_of(address.begin(), address.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

std::string percent_encoded(std::string_view text) {
    constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                           '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string out;
    for (char c : text) {
        // Made unsigned so that the shift below yields a table index from 0 to 15 even for bytes
        // above 0x7f.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // High half first: ':' is 0x3A and becomes "%3A".
            out += kHex[byte >> 4U];
            out += kHex[byte & 0x0fU];
        }
    }
    return out;
}

}  // namespace

std::string entry_page_with_start_realm(std::string_view entry_page,
                                        const platform::Environment& environment) {
    std::string page(entry_page);
    const auto address = environment.get("WRENHOLD_START_REALM");
    if (!address || !plain_web_address(*address)) return page;
    // A page that already has a query gets the realm as a further parameter.
    page += page.find('?') == std::string::npos ? '?' : '&';
    page += "realm=" + percent_encoded(*address);
    return page;
}

}  // namespace wrenhold::desktop
