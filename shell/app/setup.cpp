#include "shell/app/setup.hpp"

#include "shell/app/app_config.hpp"

namespace wrenhold::shell {

Result<std::filesystem::path> settings_path(const platform::KnownFolders& folders) {
    auto roaming = folders.roaming_app_data();
    if (!roaming) {
        return fail("the per-user application data folder cannot be determined");
    }
    return *roaming / std::string(kIdentifier) / std::string(kSettingsFileName);
}

Result<std::unique_ptr<AppState>> create_app_state(const platform::KnownFolders& folders,
                                                   const platform::Clock& clock) {
    auto path = settings_path(folders);
    if (!path) {
        return path.error();
    }
    auto settings = SettingsStore::load(*path);
    return std::make_unique<AppState>(*path, std::move(settings), clock.now_ms());
}

}  // namespace wrenhold::shell
