/*
 * Picks the game to show from a process list: matches are collected from the catalog, then ranked
 * by start time and process id.
 */
#include "gameactivity/game_choice.hpp"

#include <algorithm>

#include "gameactivity/game_catalog.hpp"
#include "gameactivity/scan_text.hpp"

namespace wrenhold::gameactivity {

std::vector<shell::GameActivity> catalog_matches(const std::vector<platform::ListedProcess>& processes) {
    std::vector<shell::GameActivity> matches;
    for (const auto& process : processes) {
        auto name = trim_space(process.name);
        // Lower case serves only the lookup; the activity below keeps the reported spelling.
        auto display = catalog_display_name(ascii_lower(name));
        if (!display) {
            continue;
        }
        matches.push_back({.activity_text = std::string(*display),
                           .started_at = process.started_at,
                           .process_name = std::string(name),
                           .process_id = process.pid});
    }
    return matches;
}

std::optional<shell::GameActivity> choose_game(const std::vector<platform::ListedProcess>& processes) {
    auto matches = catalog_matches(processes);
    // Calling front() on an empty vector would be undefined.
    if (matches.empty()) {
        return std::nullopt;
    }
    // Stable sorting keeps list order on full ties. With starts 100, 200 and none, the order is
    // 200, 100, none, because a missing start counts as 0.
    std::stable_sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) {
        auto a_start = a.started_at.value_or(0);
        auto b_start = b.started_at.value_or(0);
        if (a_start != b_start) {
            return a_start > b_start;
        }
        return a.process_id > b.process_id;
    });
    return matches.front();
}

}  // namespace wrenhold::gameactivity
