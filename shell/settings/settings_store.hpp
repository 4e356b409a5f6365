#pragma once

#include <filesystem>
#include <functional>
#include <mutex>

#include "shell/settings/desktop_settings.hpp"
#include "wrenhold/platform/file_replacer.hpp"

namespace wrenhold::shell {

// The DesktopSettings record behind its lock, and its file.
// The file is read once at start-up and written after every change; a write
// failure is ignored because the in-memory record stays authoritative.
class SettingsStore {
public:
    SettingsStore(std::filesystem::path path, DesktopSettings initial,
                  const platform::FileReplacer& files = platform::system_file_replacer());

    // Loads the file at path; missing or damaged files give the defaults.
    static DesktopSettings load(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }

    template <class T>
    T read(T DesktopSettings::*field) const {
        std::lock_guard lock(mutex_);
        return settings_.*field;
    }

    DesktopSettings snapshot() const;

    // Changes the record under the lock, then saves it as it is at that moment.
    void change(const std::function<void(DesktopSettings&)>& edit);

    // Result of the last save, for diagnostics and tests.
    Status last_save() const;

private:
    void save();

    std::filesystem::path path_;
    const platform::FileReplacer& files_;
    mutable std::mutex mutex_;
    DesktopSettings settings_;
    Status last_save_ = Ok{};
};

}  // namespace wrenhold::shell
