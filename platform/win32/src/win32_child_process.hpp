/*
 * Declares an owning wrapper for Windows handles and the child process built on it. The child
 * takes over its handles by move, so destroying it closes them, which does not end the process
 * itself.
 */
#pragma once

#include <windows.h>

#include <mutex>

#include "wrenhold/platform/process.hpp"

namespace wrenhold::win32 {

// Closes a handle when it goes out of scope.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    // Releasing other first makes self-assignment harmless: the handle is taken out, reset finds
    // nothing to close, and the handle is put back.
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    HANDLE get() const { return handle_; }
    // Both values count as empty because Windows calls differ in which one marks failure.
    explicit operator bool() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    // Gives up ownership, so the caller must close the result.
    HANDLE release() {
        HANDLE handle = handle_;
        handle_ = nullptr;
        return handle;
    }
    // Do not pass the handle already held: it would be closed and then kept.
    void reset(HANDLE handle = nullptr) {
        if (*this) {
            ::CloseHandle(handle_);
        }
        handle_ = handle;
    }

private:
    HANDLE handle_ = nullptr;
};

class Win32ChildProcess final : public platform::ChildProcess {
public:
    Win32ChildProcess(UniqueHandle process, DWORD pid, UniqueHandle stdin_write, UniqueHandle stdout_read,
                      UniqueHandle stderr_read);

    int pid() const override { return static_cast<int>(pid_); }
    Result<std::size_t> read_stdout(std::span<char> buffer) override;
    Result<std::size_t> read_stderr(std::span<char> buffer) override;
    Status write_stdin(std::span<const char> data) override;
    void close_stdin() override;
    std::optional<platform::ExitStatus> try_wait() override;
    platform::ExitStatus wait() override;
    Status terminate() override;

private:
    platform::ExitStatus exit_status() const;

    UniqueHandle process_;
    DWORD pid_;
    // Guards stdin_write_, which one thread may close while another writes.
    std::mutex stdin_mutex_;
    UniqueHandle stdin_write_;
    // Null when the stream is not a pipe; reading it then fails.
    UniqueHandle stdout_read_;
    UniqueHandle stderr_read_;
};

}  // namespace wrenhold::win32
