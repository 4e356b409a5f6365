#pragma once

#include <optional>
#include <vector>

#include "shell/state/app_state.hpp"
#include "wrenhold/platform/process_list.hpp"

namespace wrenhold::gameactivity {

// The catalog games among the processes, as activities, in list order. A
// name matches when, trimmed and with A to Z in lower case, it equals a
// catalog executable exactly; the activity keeps the trimmed name as reported.
std::vector<shell::GameActivity> catalog_matches(const std::vector<platform::ListedProcess>& processes);

// The game being played: the most recently started match, a missing start
// time counting as 0; on equal start times the higher process id; on a full
// tie the first listed.
std::optional<shell::GameActivity> choose_game(const std::vector<platform::ListedProcess>& processes);

}  // namespace wrenhold::gameactivity
