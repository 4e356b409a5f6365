#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "wrenhold/platform/process.hpp"
#include "wrenhold/platform/process_list.hpp"

namespace wrenhold::win32 {

// A real listing of a busy Windows machine is well below 1 MiB.
inline constexpr std::size_t kMaxProcessQueryOutput = std::size_t{16} << 20;
// PowerShell's start and the CIM query take a few seconds on a busy machine;
// a query that hangs must not stop the polling for good.
inline constexpr std::chrono::milliseconds kProcessQueryBound{30000};

// The process query of the Windows backend, as the script runner starts it.
platform::ProcessSpec process_query_spec();

// The processes in the query's result: its exit code, standard error and its
// JSON output (an array of {Name, CreationDate, ProcessId}, or one such object).
// Elements that are not objects or have no text "Name" are left out; a failed
// query, output that is not UTF-8 or JSON, or one too large is an error.
Result<std::vector<platform::ListedProcess>> parse_process_query(const platform::CompletedProcess& done);

// The process list of Windows, through PowerShell.
class PowerShellProcessList final : public platform::ProcessList {
public:
    explicit PowerShellProcessList(platform::ProcessLauncher& launcher) : launcher_(launcher) {}
    Result<std::vector<platform::ListedProcess>> list(std::stop_token stop) override;

private:
    platform::ProcessLauncher& launcher_;
};

}  // namespace wrenhold::win32
