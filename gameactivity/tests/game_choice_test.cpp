/*
 * Checks the catalog's content and the rules that pick one game out of a process list. Named cases
 * feed choose_game(), one test per case, and the whole result is compared, so the text, start
 * time, process name and process id all count. Together the cases fix the order of the rules:
 * match the trimmed name without regard to ASCII case, prefer the later start, then the higher
 * pid, then the earlier place in the list.
 */
#include "gameactivity/game_choice.hpp"

#include <gtest/gtest.h>

#include "gameactivity/game_catalog.hpp"

namespace wrenhold::gameactivity {
namespace {

using platform::ListedProcess;

// Comparing whole vectors makes order, spelling and number of entries count, so a game added to
// the catalog needs its line here at the same position.
TEST(GameCatalog, HoldsTheKnownGamesInOrder) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"minecraft.exe", "Minecraft"},
        {"javaw.exe", "Minecraft: Java Edition"},
        {"robloxplayerbeta.exe", "Roblox"},
        {"fortniteclient-win64-shipping.exe", "Fortnite"},
        {"valorant-win64-shipping.exe", "VALORANT"},
        {"league of legends.exe", "League of Legends"},
        {"rocketleague.exe", "Rocket League"},
        {"eldenring.exe", "Elden Ring"},
        {"r5apex.exe", "Apex Legends"},
        {"overwatch.exe", "Overwatch 2"},
        {"cs2.exe", "Counter-Strike 2"},
        {"gta5.exe", "Grand Theft Auto V"},
        {"starrail.exe", "Honkai: Star Rail"},
        {"genshinimpact.exe", "Genshin Impact"},
        {"bh3.exe", "Honkai Impact 3rd"},
        {"osu!.exe", "osu!"},
        {"terraria.exe", "Terraria"},
        {"stardew valley.exe", "Stardew Valley"},
        {"palworld-win64-shipping.exe", "Palworld"},
        {"helldivers2.exe", "HELLDIVERS 2"},
    };
    std::vector<std::pair<std::string, std::string>> actual;
    for (const auto& game : game_catalog()) {
        actual.emplace_back(game.executable, game.display_name);
    }
    EXPECT_EQ(actual, expected);
}

struct ChoiceCase {
    std::string name;
    std::vector<ListedProcess> processes;
    // Empty when no process matches the catalog.
    std::optional<shell::GameActivity> chosen;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const ChoiceCase& param, std::ostream* out) { *out << param.name; }

class GameChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(GameChoice, PicksTheGameBeingPlayed) {
    EXPECT_EQ(choose_game(GetParam().processes), GetParam().chosen);
}

// The process name is expected as listed, with its letter case kept but the white space around it
// gone.
shell::GameActivity game(std::string text, std::optional<std::int64_t> started, std::string process,
                         std::uint32_t pid) {
    return {.activity_text = std::move(text),
            .started_at = started,
            .process_name = std::move(process),
            .process_id = pid};
}

// Several cases are built so that a wrong rule gives another answer. Pid 500 with an unknown start
// loses to pid 2, because the unknown start counts as 0 and 1 is later. A start of -10 loses to an
// unknown one despite its higher pid, since -10 < 0. The accented first letter is two UTF-8 bytes
// that are not folded, so that entry matches nothing although its start 9 is the later one. In the
// full tie the capital T shows which entry was kept.
INSTANTIATE_TEST_SUITE_P(
    Rules, GameChoice,
    ::testing::Values(
        ChoiceCase{"no_processes", {}, std::nullopt},
        ChoiceCase{"no_catalog_game", {{"explorer.exe", 100, 4}, {"steam.exe", 200, 8}}, std::nullopt},
        ChoiceCase{"letter_case_is_ignored_and_kept",
                   {{"MINECRAFT.EXE", 100, 7}},
                   game("Minecraft", 100, "MINECRAFT.EXE", 7)},
        ChoiceCase{"mixed_case", {{"Minecraft.exe", 100, 7}}, game("Minecraft", 100, "Minecraft.exe", 7)},
        ChoiceCase{"white_space_around_the_name_is_trimmed",
                   {{" \tEldenRing.exe\r\n", std::nullopt, 9}},
                   game("Elden Ring", std::nullopt, "EldenRing.exe", 9)},
        ChoiceCase{"any_javaw_is_minecraft_java",
                   {{"javaw.exe", 5, 3}},
                   game("Minecraft: Java Edition", 5, "javaw.exe", 3)},
        ChoiceCase{"names_with_spaces_and_marks",
                   {{"League of Legends.exe", 1, 1}, {"osu!.exe", 2, 2}},
                   game("osu!", 2, "osu!.exe", 2)},
        ChoiceCase{"only_a_to_z_are_folded",
                   {{"CS2.EXE", 1, 1}, {"\xC3\x89LDENRING.exe", 9, 9}},
                   game("Counter-Strike 2", 1, "CS2.EXE", 1)},
        ChoiceCase{
            "a_partial_name_does_not_match", {{"cs2.exe.bak", 1, 1}, {"mycs2.exe", 1, 2}}, std::nullopt},
        ChoiceCase{"a_path_is_not_a_name", {{"C:\\Games\\cs2.exe", 1, 1}}, std::nullopt},
        ChoiceCase{"the_later_start_wins",
                   {{"r5apex.exe", 2000, 10}, {"cs2.exe", 3000, 5}, {"gta5.exe", 1000, 99}},
                   game("Counter-Strike 2", 3000, "cs2.exe", 5)},
        ChoiceCase{"equal_starts_the_higher_pid_wins",
                   {{"r5apex.exe", 2000, 10}, {"cs2.exe", 2000, 50}, {"gta5.exe", 2000, 20}},
                   game("Counter-Strike 2", 2000, "cs2.exe", 50)},
        ChoiceCase{"an_unknown_start_counts_as_zero",
                   {{"r5apex.exe", std::nullopt, 500}, {"cs2.exe", 1, 2}},
                   game("Counter-Strike 2", 1, "cs2.exe", 2)},
        ChoiceCase{"unknown_and_zero_starts_tie_on_pid",
                   {{"r5apex.exe", std::nullopt, 2}, {"cs2.exe", 0, 1}},
                   game("Apex Legends", std::nullopt, "r5apex.exe", 2)},
        ChoiceCase{"a_start_before_1970_loses_to_unknown",
                   {{"r5apex.exe", -10, 9}, {"cs2.exe", std::nullopt, 1}},
                   game("Counter-Strike 2", std::nullopt, "cs2.exe", 1)},
        ChoiceCase{"a_full_tie_keeps_the_first_listed",
                   {{"Terraria.exe", 7, 0}, {"terraria.exe", 7, 0}},
                   game("Terraria", 7, "Terraria.exe", 0)}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace wrenhold::gameactivity
