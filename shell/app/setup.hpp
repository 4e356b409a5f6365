#pragma once

#include <filesystem>
#include <memory>

#include "shell/state/app_state.hpp"
#include "wrenhold/core/result.hpp"
#include "wrenhold/platform/system.hpp"

namespace wrenhold::shell {

// <roaming app data>/app.wrenhold.desktop/desktop-settings.json
Result<std::filesystem::path> settings_path(const platform::KnownFolders& folders);

// The first steps of start-up: find the settings file, load it, and create
// AppState. Fails only when the per-user folder cannot be determined.
Result<std::unique_ptr<AppState>> create_app_state(const platform::KnownFolders& folders,
                                                   const platform::Clock& clock);

}  // namespace wrenhold::shell
