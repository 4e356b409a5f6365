#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "shell/settings/settings_store.hpp"
#include "shell/supervisor/child_table.hpp"

namespace wrenhold::overlay {
class OverlayServer;
}

namespace wrenhold::shell {

// Game detector state: "disabled" until a page switches detection on.
struct GameActivityState {
    std::mutex mutex;
    std::string state = "disabled";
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
