/*
 * Turns the detector's state into the JSON object that the page receives.
 */
#include "gameactivity/activity_json.hpp"

namespace wrenhold::gameactivity {

using Json = nlohmann::ordered_json;

nlohmann::ordered_json activity_state_json(const shell::GameActivityState& state) {
    // Stays null when no game is found, so the "activity" key is present either way.
    Json activity = nullptr;
    if (state.activity) {
        const auto& game = *state.activity;
        // A start time the system did not report becomes null, not 0, so it cannot be mistaken for
        // a real time.
        activity = Json{{"activityType", "Playing"},
                        {"activityText", game.activity_text},
                        {"activityStartedAt", game.started_at ? Json(*game.started_at) : Json(nullptr)},
                        {"processName", game.process_name},
                        {"processId", game.process_id}};
    }
    return Json{{"supported", true},
                {"enabled", state.enabled},
                {"status", state.status},
                {"activity", std::move(activity)},
                {"lastError", state.last_error ? Json(*state.last_error) : Json(nullptr)},
                {"updatedAt", state.updated_at_ms}};
}

}  // namespace wrenhold::gameactivity
