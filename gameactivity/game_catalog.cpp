/*
 * Holds the fixed table of known games and looks up a display name by executable name.
 */
#include "gameactivity/game_catalog.hpp"

#include <array>

namespace wrenhold::gameactivity {

namespace {

// Names must be entered in lower case, since the lookup compares exactly. Keep the array size
// equal to the number of rows: too small does not compile, and too large adds blank entries that
// an empty name would match.
constexpr std::array<CatalogGame, 20> kCatalog{{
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
}};

}  // namespace

// The span points at static data, so it stays valid for the whole run.
std::span<const CatalogGame> game_catalog() { return kCatalog; }

std::optional<std::string_view> catalog_display_name(std::string_view lower_executable) {
    for (const auto& game : kCatalog) {
        if (game.executable == lower_executable) {
            return game.display_name;
        }
    }
    return std::nullopt;
}

}  // namespace wrenhold::gameactivity
