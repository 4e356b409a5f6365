/*
 * Finds the user's configuration and state folders from the XDG variables. A variable wins if it
 * holds an absolute path; otherwise the default is put below HOME, and without a usable HOME there
 * is no folder.
 */
#include "wrenhold/posix/xdg_folders.hpp"

namespace wrenhold::posix {
namespace {

// An unset, empty or relative value counts as not given, so resolve moves on to its next choice.
std::optional<std::filesystem::path> absolute_path(const std::optional<std::string>& value) {
    if (!value || value->empty() || value->front() != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(*value);
}

}  // namespace

std::optional<std::filesystem::path> XdgKnownFolders::roaming_app_data() const {
    return resolve("XDG_CONFIG_HOME", ".config");
}

std::optional<std::filesystem::path> XdgKnownFolders::local_app_data() const {
    return resolve("XDG_STATE_HOME", ".local/state");
}

std::optional<std::filesystem::path> XdgKnownFolders::resolve(const char* variable,
                                                              const char* home_default) const {
    if (auto folder = absolute_path(environment_.get(variable))) {
        return folder;
    }
    if (auto home = absolute_path(environment_.get("HOME"))) {
        return *home / home_default;
    }
    return std::nullopt;
}

}  // namespace wrenhold::posix
