#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace wrenhold::appaudio_helper {

// The parent id from the text of /proc/<pid>/stat. The command name in the
// second field may hold spaces and parentheses, so fields are counted from
// the last ')'.
std::optional<std::uint32_t> parent_from_stat(std::string_view stat_text);

// Answers whether a process belongs to the tree rooted at a target, by
// walking parent links in a proc file system.
class ProcessTree {
public:
    explicit ProcessTree(std::filesystem::path proc_root = "/proc") : proc_root_(std::move(proc_root)) {}

    std::optional<std::uint32_t> parent_of(std::uint32_t pid) const;
    bool is_in_tree(std::uint32_t pid, std::uint32_t root) const;

private:
    std::filesystem::path proc_root_;
};

}  // namespace wrenhold::appaudio_helper
