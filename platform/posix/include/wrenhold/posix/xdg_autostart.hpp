#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "wrenhold/platform/system.hpp"

namespace wrenhold::posix {

// The start-at-login entry as an XDG autostart file,
// <config>/autostart/<name in lower case, spaces as hyphens>.desktop,
// which starts the executable with no arguments.
class XdgAutostart final : public platform::StartupRegistration {
public:
    // config_dir is the user's configuration folder ($XDG_CONFIG_HOME);
    // without one every operation fails with an error saying so.
    XdgAutostart(std::optional<std::filesystem::path> config_dir, std::string entry_name,
                 std::filesystem::path executable);
    XdgAutostart(const platform::KnownFolders& folders, std::string entry_name,
                 std::filesystem::path executable);

    // True when the file exists, names our executable in Exec and is not
    // switched off with Hidden=true or X-GNOME-Autostart-enabled=false.
    Result<bool> is_enabled() const override;
    // Writes the entry atomically (a temporary file in the same folder, then
    // rename), or removes it; removing an absent entry succeeds.
    Status set_enabled(bool enabled) override;

    // The path of the entry file, or nullopt without a configuration folder.
    std::optional<std::filesystem::path> entry_path() const;
    std::string entry_text() const;

private:
    Status write_entry(const std::filesystem::path& path) const;

    std::optional<std::filesystem::path> config_dir_;
    std::string entry_name_;
    std::filesystem::path executable_;
};

// The file name of an autostart entry: lower case, spaces as hyphens (and
// anything that does not belong in a file name as a hyphen too).
std::string autostart_file_name(std::string_view entry_name);

}  // namespace wrenhold::posix
