#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "wrenhold/platform/process_memory.hpp"

namespace wrenhold::posix {

// What the tree walk needs from a /proc/<pid>/stat line.
struct StatFields {
    std::string name;  // the kernel's short name (field 2), cut at 15 bytes
    std::uint32_t parent_pid = 0;
};
std::optional<StatFields> stat_fields(std::string_view stat_line);

// The resident pages (second field) of a /proc/<pid>/statm line.
std::optional<std::uint64_t> statm_resident_pages(std::string_view statm_line);

// Reads a process tree's memory from a proc file system (the real one unless a test gives another).
class ProcProcessTreeMemory final : public platform::ProcessTreeMemory {
public:
    explicit ProcProcessTreeMemory(std::filesystem::path proc_root = "/proc");
    Result<std::vector<platform::ProcessMemory>> tree(std::uint32_t root_pid) override;

private:
    std::filesystem::path root_;
    std::uint64_t page_size_;
};

}  // namespace wrenhold::posix
