/*
 * Keeps the settings record in memory under a mutex and writes it to its file after each change.
 * load() runs without a store and supplies the initial record; from then on the file is only
 * written.
 */
#include "shell/settings/settings_store.hpp"

#include <fstream>
#include <iterator>
#include <sstream>

namespace wrenhold::shell {

SettingsStore::SettingsStore(std::filesystem::path path, DesktopSettings initial,
                             const platform::FileReplacer& files)
    : path_(std::move(path)), files_(files), settings_(std::move(initial)) {}

DesktopSettings SettingsStore::load(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) {
        return {};
    }
    return parse_desktop_settings(bytes.str());
}

DesktopSettings SettingsStore::snapshot() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void SettingsStore::change(const std::function<void(DesktopSettings&)>& edit) {
    {
        std::lock_guard lock(mutex_);
        edit(settings_);
    }
    // save() takes the same non-recursive mutex, so the lock must be released first. If another
    // change slips in between, both saves write the newer record.
    save();
}

Status SettingsStore::last_save() const {
    std::lock_guard lock(mutex_);
    return last_save_;
}

void SettingsStore::save() {
    // Held during the write too, so saves follow one another and an older record cannot overwrite
    // a newer one.
    std::lock_guard lock(mutex_);
    std::error_code ignored;
    std::filesystem::create_directories(path_.parent_path(), ignored);
    last_save_ = files_.replace(path_, serialize_desktop_settings(settings_));
}

}  // namespace wrenhold::shell
