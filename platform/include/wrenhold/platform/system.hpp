#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "wrenhold/core/result.hpp"

namespace wrenhold::platform {

// Per-user folders: Roaming/Local AppData on Windows, XDG config/state on Linux.
class KnownFolders {
public:
    virtual ~KnownFolders() = default;
    virtual std::optional<std::filesystem::path> roaming_app_data() const = 0;
    virtual std::optional<std::filesystem::path> local_app_data() const = 0;
};

// The per-user start-at-login entry, named after the product.
class StartupRegistration {
public:
    virtual ~StartupRegistration() = default;
    virtual Result<bool> is_enabled() const = 0;
    virtual Status set_enabled(bool enabled) = 0;
};

// Opens a URL with the operating system's default handler.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual Status open(const std::string& url) = 0;
};

class Environment {
public:
    virtual ~Environment() = default;
    virtual std::optional<std::string> get(const std::string& name) const = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since 1970-01-01 UTC; 0 when the clock reads earlier.
    virtual std::int64_t now_ms() const = 0;
    // Milliseconds on a clock that never goes back, for ages and deadlines
    // that a wall clock set back would stretch.
    virtual std::int64_t steady_ms() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace wrenhold::platform
