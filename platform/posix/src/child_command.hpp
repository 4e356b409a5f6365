#pragma once

#include <string>
#include <vector>

#include "wrenhold/core/result.hpp"
#include "wrenhold/platform/process.hpp"

namespace wrenhold::posix::detail {

// Everything execve needs, prepared before fork because the child may only
// make async-signal-safe calls.
struct ChildCommand {
    std::string executable;                // the file to execve
    std::vector<std::string> arguments;    // argv, starting with the program as given
    std::vector<std::string> environment;  // "NAME=value" entries
};

// Applies env_unset, then env_set (so a name in both ends up set) to a copy of
// the parent's environment.
Result<std::vector<std::string>> child_environment(const platform::ProcessSpec& spec);

// A program with a slash is a path (made absolute against our working folder,
// so that a working_dir for the child does not change which file runs). A bare
// name is looked up in the child's PATH; empty and relative PATH entries are
// skipped so that a bare name never runs a file from the current folder.
Result<std::string> resolve_executable(const std::string& program,
                                       const std::vector<std::string>& environment);

Result<ChildCommand> prepare_child_command(const platform::ProcessSpec& spec);

}  // namespace wrenhold::posix::detail
