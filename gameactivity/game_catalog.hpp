#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace wrenhold::gameactivity {

struct CatalogGame {
    std::string_view executable;  // lower case, as the process list names it
    std::string_view display_name;
};

// The games the detector knows, in a fixed order. Nothing is fetched.
std::span<const CatalogGame> game_catalog();

// The display name for an executable name already in lower case.
std::optional<std::string_view> catalog_display_name(std::string_view lower_executable);

}  // namespace wrenhold::gameactivity
