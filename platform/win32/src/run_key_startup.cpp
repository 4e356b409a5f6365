/*
 * Turns starting at login on and off through two per-user registry values, and reports the current
 * state. The entry counts as enabled when the Run value names this executable and the approval
 * value, if there is one, does not switch it off. Changing the state writes or deletes the Run
 * value first and then clears the approval, stopping at the first error.
 */
#include "wrenhold/win32/run_key_startup.hpp"

#include <windows.h>

#include <cstring>
#include <vector>

#include "wrenhold/win32/utf16.hpp"

namespace wrenhold::win32 {
namespace {

// A value of a key under HKEY_CURRENT_USER: nullopt when the key or the value
// does not exist, an error for any other failure.
struct RegistryValue {
    DWORD type = REG_NONE;
    std::vector<unsigned char> data;
};

// Absence is a normal result here, so callers test twice: first for an error, then for an empty
// optional.
Result<std::optional<RegistryValue>> read_value(std::wstring_view key, const std::wstring& name) {
    HKEY handle = nullptr;
    LSTATUS status =
        ::RegOpenKeyExW(HKEY_CURRENT_USER, std::wstring(key).c_str(), 0, KEY_QUERY_VALUE, &handle);
    if (status == ERROR_FILE_NOT_FOUND) return std::optional<RegistryValue>();
    if (status != ERROR_SUCCESS) {
        return fail("cannot open HKCU\\" + to_utf8(key) + ": " +
                    system_error_text(static_cast<DWORD>(status)));
    }
    RegistryValue value;
    DWORD size = 0;
    // Asks only for the size; the loop below fetches the data.
    status = ::RegQueryValueExW(handle, name.c_str(), nullptr, &value.type, nullptr, &size);
    // The value can grow between the calls. ERROR_MORE_DATA then leaves the new size in size, and
    // the next round tries again with it.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        value.data.resize(size);
        status = ::RegQueryValueExW(handle, name.c_str(), nullptr, &value.type, value.data.data(), &size);
        if (status == ERROR_SUCCESS) {
            // Drops spare bytes if the value shrank after its size was read.
            value.data.resize(size);
            break;
        }
    }
    ::RegCloseKey(handle);
    if (status == ERROR_FILE_NOT_FOUND) return std::optional<RegistryValue>();
    if (status != ERROR_SUCCESS) {
        return fail("cannot read " + to_utf8(name) + " in HKCU\\" + to_utf8(key) + ": " +
                    system_error_text(static_cast<DWORD>(status)));
    }
    return std::optional<RegistryValue>(std::move(value));
}

// Creates the key if it is missing, unlike the read and delete helpers, which only open it.
Status write_string(std::wstring_view key, const std::wstring& name, const std::wstring& text) {
    HKEY handle = nullptr;
    LSTATUS status = ::RegCreateKeyExW(HKEY_CURRENT_USER, std::wstring(key).c_str(), 0, nullptr, 0,
                                       KEY_SET_VALUE, nullptr, &handle, nullptr);
    if (status != ERROR_SUCCESS) {
        return fail("cannot open HKCU\\" + to_utf8(key) + ": " +
                    system_error_text(static_cast<DWORD>(status)));
    }
    // The size is in bytes and includes the terminating NUL: "ab" takes (2 + 1) * 2 = 6.
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    status =
        ::RegSetValueExW(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes);
    ::RegCloseKey(handle);
    if (status != ERROR_SUCCESS) {
        return fail("cannot write " + to_utf8(name) + " in HKCU\\" + to_utf8(key) + ": " +
                    system_error_text(static_cast<DWORD>(status)));
    }
    return Ok{};
}

// A missing key or value counts as success, so deleting twice is harmless.
Status delete_value(std::wstring_view key, const std::wstring& name) {
    HKEY handle = nullptr;
    LSTATUS status = ::RegOpenKeyExW(HKEY_CURRENT_USER, std::wstring(key).c_str(), 0, KEY_SET_VALUE, &handle);
    if (status == ERROR_FILE_NOT_FOUND) return Ok{};
    if (status == ERROR_SUCCESS) {
        status = ::RegDeleteValueW(handle, name.c_str());
        ::RegCloseKey(handle);
    }
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        return fail("cannot remove " + to_utf8(name) + " from HKCU\\" + to_utf8(key) + ": " +
                    system_error_text(static_cast<DWORD>(status)));
    }
    return Ok{};
}

std::wstring string_data(const RegistryValue& value) {
    // Division drops an odd trailing byte: 7 bytes give 3 characters. The bytes are copied because
    // the vector holds plain bytes, not wchar_t objects.
    std::wstring text(value.data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), value.data.data(), text.size() * sizeof(wchar_t));
    // Registry strings may or may not carry their terminating NULs.
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

// Ignores case by ordinal rules, independent of the user's locale. It compares text only, so a
// short 8.3 name does not equal its long form.
bool same_path(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

// Extracts the program from a command line. With quotes, "C:\a b\x.exe" -q gives C:\a b\x.exe;
// without them the text ends at the first space, giving C:\a. Blank text, an unclosed quote and an
// empty pair of quotes give nullopt.
std::optional<std::wstring> run_value_program(std::wstring_view data) {
    while (!data.empty() && data.front() == L' ') data.remove_prefix(1);
    if (data.empty()) return std::nullopt;
    if (data.front() == L'"') {
        const auto close = data.find(L'"', 1);
        if (close == std::wstring_view::npos || close == 1) return std::nullopt;
        return std::wstring(data.substr(1, close - 1));
    }
    // Without a space, find returns npos and substr takes the rest.
    return std::wstring(data.substr(0, data.find(L' ')));
}

// Only the lowest bit of the first byte decides: 2 allows the entry, 3 does not. Empty data allows
// it.
bool approval_allows(std::string_view data) {
    return data.empty() || (static_cast<unsigned char>(data.front()) & 1U) == 0;
}

RunKeyStartup::RunKeyStartup(std::string entry_name, std::filesystem::path executable)
    : entry_name_(to_wide(entry_name)), executable_(std::move(executable)) {}

// The quotes keep a path with spaces in one piece, and run_value_program strips them again when
// the entry is read back.
std::string RunKeyStartup::command_text() const { return "\"" + to_utf8(executable_.native()) + "\""; }

Result<bool> RunKeyStartup::is_enabled() const {
    auto run = read_value(kRunKey, entry_name_);
    if (!run) return run.error();
    if (!*run || ((*run)->type != REG_SZ && (*run)->type != REG_EXPAND_SZ)) return false;
    auto program = run_value_program(string_data(**run));
    // An entry of the same name that starts another program counts as disabled.
    if (!program || !same_path(*program, executable_.native())) return false;
    auto approval = read_value(kStartupApprovedKey, entry_name_);
    if (!approval) return approval.error();
    // Without an approval value nothing overrides the Run entry.
    if (!*approval) return true;
    const auto& bytes = (*approval)->data;
    return approval_allows(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Status RunKeyStartup::set_enabled(bool enabled) {
    if (enabled) {
        if (auto written = write_string(kRunKey, entry_name_, to_wide(command_text())); !written) {
            return written;
        }
        // A switched-off approval would keep the entry from running; without
        // one Windows runs it, and asking to start at login is the user turning it back on.
        return delete_value(kStartupApprovedKey, entry_name_);
    }
    // If this fails the approval stays as it was, so an entry the user switched off is not revived
    // by a half-finished removal.
    if (auto removed = delete_value(kRunKey, entry_name_); !removed) {
        return removed;
    }
    return delete_value(kStartupApprovedKey, entry_name_);
}

}  // namespace wrenhold::win32
