#include "wrenhold/posix/proc_process_list.hpp"

#include <unistd.h>

#include <string>
#include <system_error>

#include "proc_files.hpp"

namespace wrenhold::posix {

namespace {

using detail::parse_number;
using detail::read_proc_file;

// A command line longer than this still yields its first argument: paths end
// long before it, and reading the rest of a huge argument list would be waste.
constexpr std::size_t kCommandLinePrefix = 64 * 1024;
constexpr std::size_t kStatFileLimit = 64 * 1024;

}  // namespace

std::string command_line_name(std::string_view cmdline) {
    auto first = cmdline.substr(0, cmdline.find('\0'));
    auto cut = first.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? first : first.substr(cut + 1));
}

std::optional<std::uint64_t> stat_start_ticks(std::string_view stat_line) {
    // The name in parentheses may hold spaces and parentheses itself; the
    // fields after the last ")" are plain numbers and words.
    auto close = stat_line.rfind(')');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = stat_line.substr(close + 1);
    constexpr int kStartTimeField = 22;
    int field = 2;  // the name was field 2
    while (!rest.empty()) {
        auto begin = rest.find_first_not_of(' ');
        if (begin == std::string_view::npos) break;
        rest.remove_prefix(begin);
        auto end = rest.find_first_of(" \n");
        auto word = rest.substr(0, end);
        if (++field == kStartTimeField) {
            return parse_number<std::uint64_t>(word);
        }
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end);
    }
    return std::nullopt;
}

std::optional<std::int64_t> boot_time_seconds(std::string_view proc_stat) {
    for (std::size_t at = 0; at < proc_stat.size();) {
        auto end = proc_stat.find('\n', at);
        auto line = proc_stat.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (line.starts_with("btime ")) {
            return parse_number<std::int64_t>(line.substr(6));
        }
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return std::nullopt;
}

ProcProcessList::ProcProcessList(std::filesystem::path proc_root)
    : root_(std::move(proc_root)), ticks_per_second_(::sysconf(_SC_CLK_TCK)) {}

Result<std::vector<platform::ListedProcess>> ProcProcessList::list(std::stop_token /*stop*/) {
    std::optional<std::int64_t> boot_time;
    if (auto stat = read_proc_file(root_ / "stat", kStatFileLimit)) {
        boot_time = boot_time_seconds(*stat);
    }

    std::error_code error;
    std::filesystem::directory_iterator entries(root_, error);
    if (error) {
        return fail("cannot list processes in " + root_.string() + ": " + error.message());
    }
    std::vector<platform::ListedProcess> processes;
    // Results, not exceptions: a failing read of the folder ends the loop and
    // is reported below. Processes that end meanwhile are skipped one by one.
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const auto& entry = *entries;
        auto pid = parse_number<std::uint32_t>(entry.path().filename().native());
        if (!pid) {
            continue;  // not a process folder
        }
        auto cmdline = read_proc_file(entry.path() / "cmdline", kCommandLinePrefix);
        if (!cmdline) {
            continue;
        }
        // Kernel threads and processes that have already ended have no command line.
        auto name = command_line_name(*cmdline);
        if (name.empty()) {
            continue;
        }
        if (processes.size() == platform::kMaxListedProcesses) {
            return fail("more than " + std::to_string(platform::kMaxListedProcesses) +
                        " processes are running; the list is refused");
        }
        platform::ListedProcess process{.name = std::move(name), .started_at = std::nullopt, .pid = *pid};
        auto stat = read_proc_file(entry.path() / "stat", kStatFileLimit);
        auto ticks = stat ? stat_start_ticks(*stat) : std::nullopt;
        if (ticks && boot_time && ticks_per_second_ > 0) {
            process.started_at = *boot_time + static_cast<std::int64_t>(
                                                  *ticks / static_cast<std::uint64_t>(ticks_per_second_));
        }
        processes.push_back(std::move(process));
    }
    if (error) {
        return fail("cannot list processes in " + root_.string() + ": " + error.message());
    }
    return processes;
}

}  // namespace wrenhold::posix
