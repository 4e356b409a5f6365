#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "wrenhold/core/result.hpp"

namespace wrenhold::platform {

// One running process as the system lists it.
struct ListedProcess {
    std::string name;                                       // executable file name, letter case as reported
    std::optional<std::int64_t> started_at = std::nullopt;  // whole seconds since 1970-01-01 UTC
    std::uint32_t pid = 0;                                  // 0 when the system gave none

    bool operator==(const ListedProcess&) const = default;
};

// Far more processes than any desktop runs; a longer list is refused rather
// than matched, so a runaway listing cannot hold the memory of the shell.
inline constexpr std::size_t kMaxListedProcesses = std::size_t{1} << 17;

// Lists the processes running now: /proc on Linux, a PowerShell query on Windows.
class ProcessList {
public:
    virtual ~ProcessList() = default;
    // A listing that has to wait for an outside program gives up, with an
    // error, as soon as `stop` is requested: the shell is quitting.
    virtual Result<std::vector<ListedProcess>> list(std::stop_token stop) = 0;
};

}  // namespace wrenhold::platform
