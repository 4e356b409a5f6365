#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "wrenhold/platform/process_list.hpp"

namespace wrenhold::posix {

// The executable's base name from a /proc command line: its first argument,
// cut after the last "/" or "\" so that Wine and Proton processes, which show
// their Windows paths, are named by their ".exe" file. Empty when there is none.
std::string command_line_name(std::string_view cmdline);

// The start tick count (field 22) of a /proc/<pid>/stat line.
std::optional<std::uint64_t> stat_start_ticks(std::string_view stat_line);

// The "btime" value of /proc/stat: the boot time in seconds since 1970.
std::optional<std::int64_t> boot_time_seconds(std::string_view proc_stat);

// Lists processes from a proc file system (the real one unless a test gives another).
class ProcProcessList final : public platform::ProcessList {
public:
    explicit ProcProcessList(std::filesystem::path proc_root = "/proc");
    Result<std::vector<platform::ListedProcess>> list(std::stop_token stop) override;

private:
    std::filesystem::path root_;
    long ticks_per_second_;
};

}  // namespace wrenhold::posix
