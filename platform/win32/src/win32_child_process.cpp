/*
 * Controls a started child through its process handle and the parent's ends of its pipes. Reads
 * take no lock, while writing and closing stdin share a mutex. An exit status is fetched only
 * after a wait on the process handle.
 */
#include "win32_child_process.hpp"

#include <climits>

#include "wrenhold/win32/utf16.hpp"

namespace wrenhold::win32 {
namespace {

// Blocks until data arrives or the stream ends. A count of 0 from a closed pipe is the end of the
// stream, not an error; a null handle is an error.
Result<std::size_t> read_pipe(HANDLE pipe, std::span<char> buffer, const char* stream) {
    if (pipe == nullptr) {
        return fail(std::string("the child's ") + stream + " is not a pipe");
    }
    DWORD count = 0;
    const DWORD asked = buffer.size() > UINT_MAX ? UINT_MAX : static_cast<DWORD>(buffer.size());
    if (!::ReadFile(pipe, buffer.data(), asked, &count, nullptr)) {
        const DWORD error = ::GetLastError();
        // The child closed its end: the stream is over.
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
            return std::size_t{0};
        }
        return fail(std::string("cannot read the child's ") + stream + ": " + system_error_text(error));
    }
    return std::size_t{count};
}

}  // namespace

Win32ChildProcess::Win32ChildProcess(UniqueHandle process, DWORD pid, UniqueHandle stdin_write,
                                     UniqueHandle stdout_read, UniqueHandle stderr_read)
    : process_(std::move(process)),
      pid_(pid),
      stdin_write_(std::move(stdin_write)),
      stdout_read_(std::move(stdout_read)),
      stderr_read_(std::move(stderr_read)) {}

Result<std::size_t> Win32ChildProcess::read_stdout(std::span<char> buffer) {
    return read_pipe(stdout_read_.get(), buffer, "stdout");
}

Result<std::size_t> Win32ChildProcess::read_stderr(std::span<char> buffer) {
    return read_pipe(stderr_read_.get(), buffer, "stderr");
}

Status Win32ChildProcess::write_stdin(std::span<const char> data) {
    // Held for the whole write, so close_stdin cannot close the handle while WriteFile is using
    // it. A close therefore waits behind a write that is blocked on a full pipe.
    std::lock_guard lock(stdin_mutex_);
    if (!stdin_write_) {
        return fail("the child's stdin is closed");
    }
    while (!data.empty()) {
        DWORD written = 0;
        const DWORD chunk = data.size() > UINT_MAX ? UINT_MAX : static_cast<DWORD>(data.size());
        if (!::WriteFile(stdin_write_.get(), data.data(), chunk, &written, nullptr)) {
            return fail("cannot write to the child's stdin: " + system_error_text(::GetLastError()));
        }
        // Moves past what was accepted, and the loop continues until nothing is left.
        data = data.subspan(written);
    }
    return Ok{};
}

void Win32ChildProcess::close_stdin() {
    std::lock_guard lock(stdin_mutex_);
    // The child sees end of input once every write handle to the pipe is closed. Closing again
    // does nothing.
    stdin_write_.reset();
}

// Must follow a wait, because a running process reports STILL_ACTIVE (259) as its code. As an
// example of the cast, 0xC0000005 becomes -1073741819.
platform::ExitStatus Win32ChildProcess::exit_status() const {
    DWORD code = 0;
    if (!::GetExitCodeProcess(process_.get(), &code)) {
        return {};
    }
    // Exit codes are unsigned on Windows; NTSTATUS crash codes read as negative ints, as they do in C.
    return platform::ExitStatus{static_cast<int>(code), std::nullopt};
}

std::optional<platform::ExitStatus> Win32ChildProcess::try_wait() {
    // A zero timeout polls without blocking.
    if (::WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    return exit_status();
}

platform::ExitStatus Win32ChildProcess::wait() {
    ::WaitForSingleObject(process_.get(), INFINITE);
    return exit_status();
}

// The child gets exit code 1. TerminateProcess does not wait for the process to be gone, so wait()
// is still needed to confirm the end.
Status Win32ChildProcess::terminate() {
    if (::TerminateProcess(process_.get(), 1)) {
        return Ok{};
    }
    // Saved at once, since the wait below may overwrite the last error.
    const DWORD error = ::GetLastError();
    // Terminating a child that has already ended is no failure.
    if (::WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0) {
        return Ok{};
    }
    return fail("cannot end process " + std::to_string(pid_) + ": " + system_error_text(error));
}

}  // namespace wrenhold::win32
