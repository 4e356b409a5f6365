#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "wrenhold/platform/system.hpp"

namespace wrenhold::win32 {

// The current user's keys that hold start-at-login programs, and the
// approval Task Manager and Settings keep for each of them.
inline constexpr std::wstring_view kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::wstring_view kStartupApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// The start-at-login entry as a value named after the product under the
// current user's Run key. Its data is the executable's quoted path and no
// arguments.
class RunKeyStartup final : public platform::StartupRegistration {
public:
    RunKeyStartup(std::string entry_name, std::filesystem::path executable);

    // True when the Run value exists, starts our executable (letter case
    // aside) and the user has not switched it off in the approval key.
    Result<bool> is_enabled() const override;
    // Writes the Run value and clears a switched-off approval, so that the
    // entry runs at the next login; or removes both. Removing an absent entry
    // succeeds.
    Status set_enabled(bool enabled) override;

    // The Run value's data: the quoted executable path.
    std::string command_text() const;

private:
    std::wstring entry_name_;
    std::filesystem::path executable_;
};

// The program of a Run value's data: the quoted first part, or up to the
// first space. nullopt when there is none or its quote is not closed.
std::optional<std::wstring> run_value_program(std::wstring_view data);

// Whether an approval value (REG_BINARY; its first byte is even while the
// entry may run, odd once the user switched it off) lets the entry run.
bool approval_allows(std::string_view data);

}  // namespace wrenhold::win32
