/*
 * Turns starting a program at login on and off through one desktop entry in the autostart folder
 * below the user's configuration folder. The file is the only record of the setting: is_enabled
 * reads it anew on each call, so a change made by another program counts at once. set_enabled
 * removes the file or leaves the work to write_entry, which fills a temporary file and renames it
 * over the old one, so that readers meet a whole entry.
 */
#include "wrenhold/posix/xdg_autostart.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <vector>

#include "errno_text.hpp"
#include "unique_fd.hpp"
#include "wrenhold/posix/desktop_entry.hpp"

namespace wrenhold::posix {
namespace {

using detail::errno_text;

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

Error no_config_folder() {
    return fail("cannot find the user's configuration folder: neither XDG_CONFIG_HOME nor HOME is set");
}

// write may take only part of the text; what it took is cut off the front and the rest goes round
// again.
Status write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno_text(errno));
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return Ok{};
}

Result<std::string> read_all(int fd) {
    std::string contents;
    std::array<char, 4096> buffer{};
    while (true) {
        ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno_text(errno));
        }
        if (count == 0) {
            return contents;
        }
        contents.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

}  // namespace

// Each byte other than a letter, digit, hyphen or underscore becomes a hyphen, so a slash cannot
// lead out of the folder: "My App" gives "my-app.desktop". Names that differ only in such bytes or
// in case share one file.
std::string autostart_file_name(std::string_view entry_name) {
    std::string name;
    for (char current : entry_name) {
        // isalnum and tolower are undefined for a negative char, which a byte above 127 may be.
        auto byte = static_cast<unsigned char>(current);
        bool keep = std::isalnum(byte) != 0 || current == '-' || current == '_';
        name += keep ? static_cast<char>(std::tolower(byte)) : '-';
    }
    return name + ".desktop";
}

XdgAutostart::XdgAutostart(std::optional<std::filesystem::path> config_dir, std::string entry_name,
                           std::filesystem::path executable)
    : config_dir_(std::move(config_dir)),
      entry_name_(std::move(entry_name)),
      executable_(std::move(executable)) {}

XdgAutostart::XdgAutostart(const platform::KnownFolders& folders, std::string entry_name,
                           std::filesystem::path executable)
    : XdgAutostart(folders.roaming_app_data(), std::move(entry_name), std::move(executable)) {}

std::optional<std::filesystem::path> XdgAutostart::entry_path() const {
    if (!config_dir_) {
        return std::nullopt;
    }
    return *config_dir_ / "autostart" / autostart_file_name(entry_name_);
}

std::string XdgAutostart::entry_text() const {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           escape_desktop_string(entry_name_) +
           "\n"
           "Exec=" +
           quote_exec_argument(executable_.string()) +
           "\n"
           "X-GNOME-Autostart-enabled=true\n";
}

Result<bool> XdgAutostart::is_enabled() const {
    auto path = entry_path();
    if (!path) {
        return no_config_folder();
    }
    detail::UniqueFd file(::open(path->c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) {
        // No file, or no folder for it, means off rather than an error.
        if (errno == ENOENT || errno == ENOTDIR) {
            return false;
        }
        return fail("cannot read " + quoted(*path) + ": " + errno_text(errno));
    }
    auto contents = read_all(file.get());
    if (!contents) {
        return fail("cannot read " + quoted(*path) + ": " + contents.error().message);
    }
    auto keys = desktop_entry_keys(*contents);
    // Reading a missing key with [] yields an empty string, so an entry without these two keys
    // does not count as switched off.
    if (keys["Hidden"] == "true" || keys["X-GNOME-Autostart-enabled"] == "false") {
        return false;
    }
    auto exec = keys.find("Exec");
    // An entry that starts a program at another path counts as off.
    return exec != keys.end() && exec_program(exec->second) == executable_.string();
}

Status XdgAutostart::set_enabled(bool enabled) {
    auto path = entry_path();
    if (!path) {
        return no_config_folder();
    }
    if (!enabled) {
        if (::unlink(path->c_str()) < 0 && errno != ENOENT && errno != ENOTDIR) {
            return fail("cannot remove " + quoted(*path) + ": " + errno_text(errno));
        }
        return Ok{};
    }
    std::error_code error;
    std::filesystem::create_directories(path->parent_path(), error);
    if (error) {
        return fail("cannot create folder " + quoted(path->parent_path()) + ": " + error.message());
    }
    return write_entry(*path);
}

Status XdgAutostart::write_entry(const std::filesystem::path& path) const {
    // The temporary file sits beside the target because rename cannot cross file systems.
    std::string temp_template = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkostemp writes the chosen name over the six X's, so it needs a writable buffer that ends in
    // a zero.
    std::vector<char> temp_name(temp_template.begin(), temp_template.end());
    temp_name.push_back('\0');
    detail::UniqueFd temp(::mkostemp(temp_name.data(), O_CLOEXEC));
    if (!temp) {
        return fail("cannot create a file in " + quoted(path.parent_path()) + ": " + errno_text(errno));
    }
    std::filesystem::path temp_path(temp_name.data());
    auto give_up = [&](const std::string& what, const std::string& reason) -> Status {
        ::unlink(temp_path.c_str());
        return fail("cannot " + what + " " + quoted(path) + ": " + reason);
    };
    ::fchmod(temp.get(), 0644);
    if (auto written = write_all(temp.get(), entry_text()); !written) {
        return give_up("write", written.error().message);
    }
    // The data must reach the disk before the rename, or a crash could leave the entry's name on
    // an empty file.
    if (::fsync(temp.get()) < 0) {
        return give_up("write", errno_text(errno));
    }
    // release gives up the descriptor first, so the destructor does not close the same number
    // again if this close fails.
    if (::close(temp.release()) < 0) {
        return give_up("write", errno_text(errno));
    }
    if (::rename(temp_path.c_str(), path.c_str()) < 0) {
        return give_up("replace", errno_text(errno));
    }
    return Ok{};
}

}  // namespace wrenhold::posix
