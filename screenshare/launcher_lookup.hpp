#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "screenshare/gst_profile.hpp"
#include "wrenhold/platform/system.hpp"

namespace wrenhold::screenshare {

// The folders the launcher search starts from, read afresh on every lookup.
struct SearchFolders {
    std::function<std::optional<std::filesystem::path>()> program_dir;
    std::function<std::optional<std::filesystem::path>()> working_dir;
};

// The running program's folder and the process's working folder.
SearchFolders process_search_folders();

// Every candidate path in search order (without WRENHOLD_GSTREAMER_BIN).
std::vector<std::filesystem::path> launcher_candidates(const GstProfile& profile,
                                                       const platform::Environment& environment,
                                                       const SearchFolders& folders);

// The launcher to run, or nothing when GStreamer cannot be found.
std::optional<std::filesystem::path> find_launcher(const GstProfile& profile,
                                                   const platform::Environment& environment,
                                                   const SearchFolders& folders);

using ChildEnvironment = std::vector<std::pair<std::string, std::string>>;

// The variables every GStreamer child gets on top of the shell's environment.
ChildEnvironment child_environment(const GstProfile& profile, const std::filesystem::path& launcher,
                                   const platform::Environment& environment);

// Non-Unicode parts of a path replaced, for JSON and messages.
// A GStreamer companion tool (gst-inspect, the device monitor) for a
// launcher: beside it; else, where the profile searches PATH for launchers
// (our Linux bundle holds only the launcher), the first one on PATH.
std::optional<std::filesystem::path> companion_tool(const GstProfile& profile,
                                                    const std::filesystem::path& launcher,
                                                    const std::string& tool,
                                                    const platform::Environment& environment);

std::string path_text(const std::filesystem::path& path);

}  // namespace wrenhold::screenshare
