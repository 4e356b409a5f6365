#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wrenhold/core/result.hpp"

namespace wrenhold::platform {

// One process of a tree with the memory it holds in RAM now.
struct ProcessMemory {
    std::uint32_t pid = 0;
    std::string name;                  // the program's file name
    std::uint64_t resident_bytes = 0;  // resident set (the working set on Windows)

    bool operator==(const ProcessMemory&) const = default;
};

// The memory of a process and of every process descended from it, such as
// the web engine's helper processes under the shell.
class ProcessTreeMemory {
public:
    virtual ~ProcessTreeMemory() = default;
    // The root first, then its descendants; processes that end while the tree
    // is read are left out. Fails when the root itself cannot be read.
    virtual Result<std::vector<ProcessMemory>> tree(std::uint32_t root_pid) = 0;
};

// The id of the running program, the root of its own tree. The operating-system
// backend the build picked answers it.
std::uint32_t current_process_id();

}  // namespace wrenhold::platform
