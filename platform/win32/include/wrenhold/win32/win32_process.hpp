#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "wrenhold/platform/process.hpp"

namespace wrenhold::win32 {

// Starts children with CreateProcessW.
// - CREATE_NO_WINDOW: a console child of the shell never flashes a window.
// - Only the child's own ends of its pipes are inheritable, and the handle
//   list given to CreateProcessW names exactly them, so one child never holds
//   another child's pipe open.
// - A failure to start (missing program, bad working folder) comes back from
//   spawn() as an error with the system's text.
// - A bare program name is looked up in the child's PATH (after env_set and
//   env_unset), with ".exe" added when it has no extension; a name with a
//   folder in it is used as it is.
// - Children whose object is destroyed while they run keep running.
class Win32ProcessLauncher final : public platform::ProcessLauncher {
public:
    Result<std::unique_ptr<platform::ChildProcess>> spawn(const platform::ProcessSpec& spec) override;
};

// Environment variable names compare without regard to letter case on Windows.
struct CaseInsensitiveLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};
using EnvironmentMap = std::map<std::wstring, std::wstring, CaseInsensitiveLess>;

// The child's environment: this process's, with the ProcessSpec's changes on top.
EnvironmentMap child_environment(const platform::ProcessSpec& spec);

// The program a spec names, looked up the way spawn() does; nullopt when a
// bare name is in no folder of the PATH given.
std::optional<std::filesystem::path> resolve_program(const std::string& program,
                                                     const std::optional<std::wstring>& path_variable);

}  // namespace wrenhold::win32
