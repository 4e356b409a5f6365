/*
 * Locates the helper program by trying a fixed list of paths. Each known base folder is combined
 * with each bundle layout, and the first regular file wins, so the order of bases and layouts
 * decides which copy runs when several exist. A profile supplies the platform's names, which lets
 * the same search serve both platforms.
 */
#include "appaudio/helper_search.hpp"

#include <system_error>

namespace wrenhold::appaudio {
namespace fs = std::filesystem;

HelperProfile windows_helper_profile() {
    return {
        .platform = "win32", .file_name = "WrenholdAppAudioCapture.exe", .bundle_folder = "win-app-audio"};
}

HelperProfile linux_helper_profile() {
    return {.platform = "linux", .file_name = "WrenholdAppAudioCapture", .bundle_folder = "linux-app-audio"};
}

std::vector<fs::path> helper_candidates(const HelperProfile& profile, const SearchFolders& folders) {
    std::vector<fs::path> bases;
    for (const auto& folder : {folders.resources, folders.executable}) {
        if (folder) {
            bases.push_back(*folder);
        }
    }
    // parent_path of a root folder is the root itself, so a shallow working folder yields repeated
    // bases; they cost extra lookups but do not change the result.
    if (folders.working) {
        bases.push_back(*folders.working);
        bases.push_back(folders.working->parent_path());
        bases.push_back(folders.working->parent_path().parent_path());
    }

    const fs::path file = profile.file_name;
    const fs::path bundle = fs::path("native") / profile.bundle_folder;
    const fs::path client = fs::path("Wrenhold-Client") / "electron";
    // ".." stays a path component on purpose: the sibling checkout layout is
    // looked up relative to the base, whatever the base resolves to.
    const std::vector<fs::path> layouts = {
        file,
        bundle / "bin" / file,
        bundle / file,
        fs::path("electron") / bundle / "bin" / file,
        fs::path("electron") / bundle / file,
        client / bundle / "bin" / file,
        client / bundle / file,
        fs::path("..") / client / bundle / "bin" / file,
        fs::path("..") / client / bundle / file,
    };

    std::vector<fs::path> candidates;
    // With all three folders known there are 5 bases and 9 layouts, so 45 paths. Every layout of
    // one base comes before the next base.
    candidates.reserve(bases.size() * layouts.size());
    for (const auto& base : bases) {
        for (const auto& layout : layouts) {
            candidates.push_back(base / layout);
        }
    }
    return candidates;
}

std::optional<fs::path> find_helper(const HelperProfile& profile, const SearchFolders& folders) {
    for (const auto& candidate : helper_candidates(profile, folders)) {
        // The error_code overload does not throw, so a missing or unreadable folder counts as no
        // match and the search goes on.
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace wrenhold::appaudio
