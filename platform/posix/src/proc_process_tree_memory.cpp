#include "wrenhold/posix/proc_process_tree_memory.hpp"

#include <unistd.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <system_error>

#include "proc_files.hpp"
#include "wrenhold/posix/proc_process_list.hpp"

namespace wrenhold::posix {

namespace {

using detail::parse_number;
using detail::read_proc_file;

constexpr std::size_t kSmallFileLimit = 64 * 1024;
// Enough for the program's path; the other arguments are not needed.
constexpr std::size_t kCommandLinePrefix = 64 * 1024;

// The words after the name in parentheses, which may itself hold spaces and
// parentheses: everything up to the last ")" belongs to it.
std::vector<std::string_view> words_after_name(std::string_view line, std::size_t close) {
    std::vector<std::string_view> words;
    std::string_view rest = line.substr(close + 1);
    while (!rest.empty()) {
        auto begin = rest.find_first_not_of(" \n");
        if (begin == std::string_view::npos) break;
        rest.remove_prefix(begin);
        auto end = rest.find_first_of(" \n");
        words.push_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end);
    }
    return words;
}

struct Node {
    StatFields stat;
    std::filesystem::path folder;
};

}  // namespace

std::optional<StatFields> stat_fields(std::string_view stat_line) {
    auto open = stat_line.find('(');
    auto close = stat_line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return std::nullopt;
    }
    auto words = words_after_name(stat_line, close);
    // Field 3 is the state, field 4 the parent's id.
    if (words.size() < 2) {
        return std::nullopt;
    }
    auto parent = parse_number<std::uint32_t>(words[1]);
    if (!parent) {
        return std::nullopt;
    }
    return StatFields{.name = std::string(stat_line.substr(open + 1, close - open - 1)),
                      .parent_pid = *parent};
}

std::optional<std::uint64_t> statm_resident_pages(std::string_view statm_line) {
    auto first_end = statm_line.find(' ');
    if (first_end == std::string_view::npos) {
        return std::nullopt;
    }
    auto rest = statm_line.substr(first_end + 1);
    return parse_number<std::uint64_t>(rest.substr(0, rest.find_first_of(" \n")));
}

ProcProcessTreeMemory::ProcProcessTreeMemory(std::filesystem::path proc_root) : root_(std::move(proc_root)) {
    auto size = ::sysconf(_SC_PAGESIZE);
    page_size_ = size > 0 ? static_cast<std::uint64_t>(size) : 4096;
}

Result<std::vector<platform::ProcessMemory>> ProcProcessTreeMemory::tree(std::uint32_t root_pid) {
    std::error_code error;
    std::filesystem::directory_iterator entries(root_, error);
    if (error) {
        return fail("cannot list processes in " + root_.string() + ": " + error.message());
    }
    std::map<std::uint32_t, Node> processes;
    std::multimap<std::uint32_t, std::uint32_t> children;  // parent -> child
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const auto& entry = *entries;
        auto pid = parse_number<std::uint32_t>(entry.path().filename().native());
        if (!pid) continue;
        auto stat = read_proc_file(entry.path() / "stat", kSmallFileLimit);
        auto fields = stat ? stat_fields(*stat) : std::nullopt;
        if (!fields) continue;  // ended meanwhile
        children.emplace(fields->parent_pid, *pid);
        processes.emplace(*pid, Node{std::move(*fields), entry.path()});
    }
    if (error) {
        return fail("cannot list processes in " + root_.string() + ": " + error.message());
    }
    if (!processes.contains(root_pid)) {
        return fail("process " + std::to_string(root_pid) + " is not running");
    }

    std::vector<platform::ProcessMemory> rows;
    std::deque<std::uint32_t> queue{root_pid};
    // A pid reused while the folder was listed can make a process its own
    // ancestor; each one is taken once, so the walk always ends.
    std::set<std::uint32_t> seen{root_pid};
    while (!queue.empty()) {
        auto pid = queue.front();
        queue.pop_front();
        auto [first, last] = children.equal_range(pid);
        for (auto it = first; it != last; ++it) {
            if (seen.insert(it->second).second) {
                queue.push_back(it->second);
            }
        }
        const Node& node = processes.at(pid);
        auto statm = read_proc_file(node.folder / "statm", kSmallFileLimit);
        auto pages = statm ? statm_resident_pages(*statm) : std::nullopt;
        if (!pages) continue;  // ended since the listing
        // The full file name where there is a command line; the kernel's
        // short name for the rest (it cuts names at 15 bytes).
        std::string name;
        if (auto cmdline = read_proc_file(node.folder / "cmdline", kCommandLinePrefix)) {
            name = command_line_name(*cmdline);
        }
        if (name.empty()) name = node.stat.name;
        rows.push_back({.pid = pid, .name = std::move(name), .resident_bytes = *pages * page_size_});
    }
    return rows;
}

}  // namespace wrenhold::posix
