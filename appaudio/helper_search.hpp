#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wrenhold::appaudio {

// What the helper is called, and where it is bundled, on one platform.
struct HelperProfile {
    std::string platform;       // the "platform" word of the support report
    std::string file_name;      // the helper program's file name
    std::string bundle_folder;  // the per-platform folder under native/
};

HelperProfile windows_helper_profile();
HelperProfile linux_helper_profile();
// The profile of the platform this program was built for.
HelperProfile running_helper_profile();

// The folders the search starts from; any of them may be unknown.
struct SearchFolders {
    std::optional<std::filesystem::path> resources = std::nullopt;
    std::optional<std::filesystem::path> executable = std::nullopt;
    std::optional<std::filesystem::path> working = std::nullopt;
};

// Where this program runs from: the executable's folder (which is also its
// resource folder once installed) and the working folder.
SearchFolders running_search_folders();

// Every candidate path in search order: each base folder (resources,
// executable, working folder, its parent, the parent of that) times the
// bundle layouts.
std::vector<std::filesystem::path> helper_candidates(const HelperProfile& profile,
                                                     const SearchFolders& folders);

// The first candidate that is a regular file.
std::optional<std::filesystem::path> find_helper(const HelperProfile& profile, const SearchFolders& folders);

}  // namespace wrenhold::appaudio
