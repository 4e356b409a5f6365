/*
 * Replaces a file by writing a temporary one beside it, flushing that, and moving it over the
 * target. The target is touched only by the final move, so a failed write or flush leaves the old
 * content in place, and the temporary is deleted on failure.
 */
#include "wrenhold/win32/atomic_file_replacer.hpp"

#include <windows.h>

#include <climits>

#include "wrenhold/win32/utf16.hpp"

namespace wrenhold::win32 {
namespace {

Status write_and_flush(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        // WriteFile takes a 32-bit count, so larger input goes out in several rounds.
        const DWORD chunk = bytes.size() > UINT_MAX ? UINT_MAX : static_cast<DWORD>(bytes.size());
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            return fail("cannot write: " + system_error_text(::GetLastError()));
        }
        bytes.remove_prefix(written);
    }
    if (!::FlushFileBuffers(file)) {
        return fail("cannot flush: " + system_error_text(::GetLastError()));
    }
    return Ok{};
}

}  // namespace

Status AtomicFileReplacer::replace(const std::filesystem::path& target, std::string_view bytes) const {
    std::filesystem::path temporary = target;
    // Process and thread ids keep concurrent writers apart, as in "a.txt.tmp-120-88". Staying in
    // the target's directory lets the move be a rename.
    temporary +=
        L".tmp-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetCurrentThreadId());
    HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return fail("cannot create " + to_utf8(temporary.native()) + ": " +
                    system_error_text(::GetLastError()));
    }
    // The handle is closed before the move because it was opened without sharing, which would
    // block the rename.
    Status written = write_and_flush(file, bytes);
    ::CloseHandle(file);
    if (written && !::MoveFileExW(temporary.c_str(), target.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        written =
            fail("cannot replace " + to_utf8(target.native()) + ": " + system_error_text(::GetLastError()));
    }
    if (!written) {
        ::DeleteFileW(temporary.c_str());
        return fail(written.error().message);
    }
    return Ok{};
}

}  // namespace wrenhold::win32

namespace wrenhold::platform {

const FileReplacer& system_file_replacer() {
    static const win32::AtomicFileReplacer replacer;
    return replacer;
}

}  // namespace wrenhold::platform
