#pragma once

#include <nlohmann/json.hpp>

#include "shell/state/app_state.hpp"

namespace wrenhold::gameactivity {

// The detector state as commands return it and the event carries it. The
// caller holds the state's lock.
nlohmann::ordered_json activity_state_json(const shell::GameActivityState& state);

}  // namespace wrenhold::gameactivity
