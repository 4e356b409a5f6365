#pragma once

#include "wrenhold/platform/system.hpp"

namespace wrenhold::win32 {

// The known folders RoamingAppData and LocalAppData of the current user.
class Win32KnownFolders final : public platform::KnownFolders {
public:
    std::optional<std::filesystem::path> roaming_app_data() const override;
    std::optional<std::filesystem::path> local_app_data() const override;
};

// The environment of this process, read at each call.
class Win32Environment final : public platform::Environment {
public:
    std::optional<std::string> get(const std::string& name) const override;
};

class Win32Clock final : public platform::Clock {
public:
    std::int64_t now_ms() const override;
};

}  // namespace wrenhold::win32
