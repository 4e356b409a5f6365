/*
 * Builds the state object; settings_path is declared before settings, so it is already filled when
 * the store copies it.
 */
#include "shell/state/app_state.hpp"

namespace wrenhold::shell {

AppState::AppState(std::filesystem::path path, DesktopSettings initial, std::int64_t started_at_ms)
    : settings_path(std::move(path)), settings(settings_path, std::move(initial)) {
    game_activity.updated_at_ms = started_at_ms;
}

}  // namespace wrenhold::shell
