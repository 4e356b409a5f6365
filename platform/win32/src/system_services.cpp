#include "wrenhold/win32/system_services.hpp"

#include <windows.h>
// windows.h first: the shell headers rely on its types.
#include <knownfolders.h>
#include <shlobj.h>

#include "wrenhold/win32/utf16.hpp"

namespace wrenhold::win32 {
namespace {

std::optional<std::filesystem::path> known_folder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path);
    std::optional<std::filesystem::path> folder;
    if (SUCCEEDED(result) && path != nullptr && *path != L'\0') {
        folder = std::filesystem::path(path);
    }
    // Freed on failure too: the call may hand out a buffer either way.
    ::CoTaskMemFree(path);
    return folder;
}

}  // namespace

std::optional<std::filesystem::path> Win32KnownFolders::roaming_app_data() const {
    return known_folder(FOLDERID_RoamingAppData);
}

std::optional<std::filesystem::path> Win32KnownFolders::local_app_data() const {
    return known_folder(FOLDERID_LocalAppData);
}

std::optional<std::string> Win32Environment::get(const std::string& name) const {
    const std::wstring wide_name = to_wide(name);
    // The value may change between the two calls, so grow until it fits.
    std::wstring value(64, L'\0');
    while (true) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD length =
            ::GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        if (length < value.size()) {
            value.resize(length);
            return to_utf8(value);
        }
        value.resize(length);
    }
}

std::int64_t Win32Clock::now_ms() const {
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    const std::uint64_t ticks = (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    // 100 ns ticks since 1601-01-01; the Unix epoch is 11644473600 s later.
    constexpr std::uint64_t kEpochTicks = 116444736000000000ULL;
    if (ticks < kEpochTicks) return 0;
    return static_cast<std::int64_t>((ticks - kEpochTicks) / 10000);
}

}  // namespace wrenhold::win32
