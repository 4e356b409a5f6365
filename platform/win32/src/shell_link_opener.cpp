/*
 * Opens links with the program Windows has registered for them. The scheme is checked first, so
 * file paths and other schemes are refused before they reach ShellExecuteW.
 */
#include "wrenhold/win32/shell_link_opener.hpp"

#include <windows.h>
// windows.h first: shellapi.h relies on its types.
#include <shellapi.h>

#include <array>

#include "wrenhold/win32/utf16.hpp"

namespace wrenhold::win32 {

bool is_openable_link(std::string_view url) {
    static constexpr std::array<std::string_view, 4> kSchemes{"http://", "https://", "mailto:", "tel:"};
    for (auto scheme : kSchemes) {
        if (url.size() <= scheme.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < scheme.size() && same; ++i) {
            const char c = url[i];
            // Lowers ASCII letters by hand, so the result does not depend on the locale.
            same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == scheme[i];
        }
        if (same) return true;
    }
    return false;
}

Status ShellLinkOpener::open(const std::string& url) {
    if (!is_openable_link(url)) {
        return fail("cannot open \"" + url + "\": not an http, https, mailto or tel link");
    }
    const std::wstring wide = to_wide(url);
    // The result is a fake HINSTANCE: values above 32 mean success.
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32) {
        return fail("cannot open the link: " + system_error_text(static_cast<DWORD>(result)));
    }
    return Ok{};
}

}  // namespace wrenhold::win32
