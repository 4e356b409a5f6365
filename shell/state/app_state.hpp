#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "shell/settings/settings_store.hpp"
#include "shell/supervisor/child_table.hpp"

namespace wrenhold::overlay {
class OverlayServer;
}

namespace wrenhold::shell {

// The game the detector reports as being played.
struct GameActivity {
    std::string activity_text;               // display name from the catalog
    std::optional<std::int64_t> started_at;  // whole seconds since 1970; unknown when empty
    std::string process_name;                // as the system reported it, trimmed
    std::uint32_t process_id = 0;

    bool operator==(const GameActivity&) const = default;
};

// Game detector state: "disabled" until a page switches detection on.
struct GameActivityState {
    std::mutex mutex;
    bool enabled = false;
    std::string status = "disabled";  // disabled, detecting, active, idle or error
    std::optional<GameActivity> activity;
    std::optional<std::string> last_error;
    std::int64_t updated_at_ms = 0;
};

// The latest voice-call document pushed by the web client, shared with the
// overlay server's threads.
struct OverlaySharedState {
    std::mutex mutex;
    nlohmann::ordered_json document;
};

// The running overlay server, if any. Dropping it stops the server.
struct OverlayServerSlot {
    std::mutex mutex;
    std::shared_ptr<overlay::OverlayServer> server;
};

// The shell's one state object, created in the setup step and handed to every command.
struct AppState {
    AppState(std::filesystem::path settings_path, DesktopSettings settings, std::int64_t started_at_ms);

    const std::filesystem::path settings_path;
    GameActivityState game_activity;
    std::shared_ptr<OverlaySharedState> overlay = std::make_shared<OverlaySharedState>();
    OverlayServerSlot overlay_server;
    SettingsStore settings;
    ChildTable capture_sessions;
    ChildTable publishers;
};

}  // namespace wrenhold::shell
