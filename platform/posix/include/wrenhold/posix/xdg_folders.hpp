#pragma once

#include "wrenhold/platform/system.hpp"

namespace wrenhold::posix {

// The XDG base folders standing in for Windows' Roaming and Local AppData:
// $XDG_CONFIG_HOME (default ~/.config) and $XDG_STATE_HOME (default
// ~/.local/state). Relative or empty values are ignored, as the XDG base
// directory rules ask, and so is a relative HOME.
class XdgKnownFolders final : public platform::KnownFolders {
public:
    // The environment must outlive this object.
    explicit XdgKnownFolders(const platform::Environment& environment) : environment_(environment) {}

    std::optional<std::filesystem::path> roaming_app_data() const override;
    std::optional<std::filesystem::path> local_app_data() const override;

private:
    std::optional<std::filesystem::path> resolve(const char* variable, const char* home_default) const;

    const platform::Environment& environment_;
};

}  // namespace wrenhold::posix
