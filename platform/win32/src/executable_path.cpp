/*
 * Finds the full path of the running program, retrying with a larger buffer until the path fits
 * with room to spare.
 */
#include "wrenhold/platform/executable_path.hpp"

#include <windows.h>

#include "wrenhold/win32/utf16.hpp"

namespace wrenhold::platform {

Result<std::filesystem::path> current_executable_path() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return fail("cannot find the path of this program: " +
                        win32::system_error_text(::GetLastError()));
        }
        // A path that filled the buffer may have been cut.
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path);
        }
        // Doubling from 260 passes 16640 and reaches 33280, where a path that still does not fit
        // becomes an error.
        if (path.size() >= 32768) {
            return fail("cannot find the path of this program: it is too long");
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace wrenhold::platform
