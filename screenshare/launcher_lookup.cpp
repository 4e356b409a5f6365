/*
 * Finds the GStreamer launcher on disk and works out what its child processes need around it.
 * find_launcher tries the override variable, then takes the first existing file from
 * launcher_candidates, which only lists paths and does not check them. The launcher path it
 * returns is the input for child_environment and companion_tool, which both start from the folder
 * it lies in. Nothing is cached, so each call sees the file system and the variables as they are
 * then.
 */
#include "screenshare/launcher_lookup.hpp"

#include "screenshare/program_location.hpp"
#include "screenshare/text_utils.hpp"

namespace wrenhold::screenshare {

namespace fs = std::filesystem;

namespace {

// Follows symbolic links, so a linked launcher counts. The error_code overload turns a missing or
// unreadable path into false instead of an exception, which lets a search go on to the next
// candidate.
bool is_file(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::status(path, error));
}

// Not a symbolic link either: the override must name the program itself.
bool is_plain_regular_file(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

// Adds ten paths per base: five folder layouts, each with our own launcher ahead of GStreamer's.
// With the Linux profile and base /opt/app the first is
// /opt/app/gstreamer/linux-x86_64/bin/WrenholdStreamer, then gst-launch-1.0 in the same folder.
void add_base_candidates(const GstProfile& profile, const fs::path& base, std::vector<fs::path>& out) {
    const fs::path tail = fs::path("gstreamer") / profile.bundle_folder / "bin";
    const fs::path folders[] = {
        base / tail,
        base / "native" / tail,
        base / "electron" / "native" / tail,
        base / "Wrenhold-Client" / "electron" / "native" / tail,
        base / ".." / "Wrenhold-Client" / "electron" / "native" / tail,
    };
    for (const auto& folder : folders) {
        out.push_back(folder / profile.product_launcher);
        out.push_back(folder / profile.gst_launcher);
    }
}

// Empty parts are kept: "a::b" gives "a", "" and "b", and an empty text gives one empty part.
// Callers that build paths must skip them.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto end = text.find(separator, start);
        // For the last part end is npos, and the huge count that results is cut by substr to what
        // is left of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

}  // namespace

SearchFolders process_search_folders() {
    return {
        [] { return program_directory(); },
        []() -> std::optional<fs::path> {
            // With an error_code a working folder that has been deleted yields nothing instead of
            // throwing, and the search goes on without it.
            std::error_code error;
            auto cwd = fs::current_path(error);
            if (error) return std::nullopt;
            return cwd;
        },
    };
}

std::vector<fs::path> launcher_candidates(const GstProfile& profile, const platform::Environment& environment,
                                          const SearchFolders& folders) {
    std::vector<fs::path> out;
    // An unset std::function is treated like a folder that could not be found, since calling it
    // would throw.
    if (auto program = folders.program_dir ? folders.program_dir() : std::nullopt) {
        add_base_candidates(profile, *program, out);
    }
    if (auto cwd = folders.working_dir ? folders.working_dir() : std::nullopt) {
        add_base_candidates(profile, *cwd, out);
        // Climbs at most two levels above the working folder. /srv/app/build adds /srv/app and
        // /srv; from /srv only / is added, because a root has no relative part and stops the
        // climb.
        if (cwd->has_relative_path() && cwd->parent_path() != *cwd) {
            auto parent = cwd->parent_path();
            add_base_candidates(profile, parent, out);
            if (parent.has_relative_path() && parent.parent_path() != parent) {
                add_base_candidates(profile, parent.parent_path(), out);
            }
        }
    }
    if (!profile.root_variable.empty()) {
        if (auto root = environment.get(profile.root_variable)) {
            out.push_back(fs::path(*root) / "bin" / profile.gst_launcher);
        }
    }
    if (profile.search_path_for_launcher) {
        if (auto path = environment.get("PATH")) {
            for (const auto& folder : split(*path, profile.path_list_separator)) {
                // Without this check an empty PATH entry would become a bare file name, looked up
                // in the working folder.
                if (!folder.empty()) out.push_back(fs::path(folder) / profile.gst_launcher);
            }
        }
    }
    for (const auto& fixed : profile.system_launchers) {
        out.emplace_back(fixed);
    }
    return out;
}

std::optional<fs::path> find_launcher(const GstProfile& profile, const platform::Environment& environment,
                                      const SearchFolders& folders) {
    // An override that is empty, missing or a symbolic link is passed over without a message, and
    // the normal search runs.
    if (auto forced = environment.get("WRENHOLD_GSTREAMER_BIN")) {
        if (!forced->empty() && is_plain_regular_file(*forced)) {
            return fs::path(*forced);
        }
    }
    for (auto& candidate : launcher_candidates(profile, environment, folders)) {
        if (is_file(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

ChildEnvironment child_environment(const GstProfile& profile, const fs::path& launcher,
                                   const platform::Environment& environment) {
    ChildEnvironment out;
    if (!launcher.has_parent_path()) {
        return out;
    }
    const fs::path bin = launcher.parent_path();
    std::string path_value = bin.string();
    if (auto inherited = environment.get("PATH")) {
        // The launcher's folder comes first so that its own libraries and tools win: /opt/gst/bin
        // and an inherited /usr/bin give "/opt/gst/bin:/usr/bin". With no inherited PATH no
        // separator is added.
        path_value += profile.path_list_separator + *inherited;
    }
    out.emplace_back("PATH", std::move(path_value));

    // Only a folder named bin implies a GStreamer root one level up. For other layouts the PATH
    // entry is all the child gets.
    if (bin.filename() != "bin") {
        return out;
    }
    const fs::path root = bin.parent_path();
    const fs::path plugins = root / "lib" / "gstreamer-1.0";
    std::error_code error;
    if (fs::is_directory(fs::status(plugins, error))) {
        for (const char* name : {"GST_PLUGIN_PATH", "GST_PLUGIN_SYSTEM_PATH", "GST_PLUGIN_PATH_1_0",
                                 "GST_PLUGIN_SYSTEM_PATH_1_0"}) {
            // A bundle that holds only our own plugins adds to the system's
            // instead of hiding them.
            if (!profile.bundle_replaces_system_plugins &&
                std::string_view(name).find("SYSTEM") != std::string_view::npos)
                continue;
            out.emplace_back(name, plugins.string());
        }
    }
    const fs::path scanner = root / "libexec" / "gstreamer-1.0" / profile.plugin_scanner;
    // The variables are set only when the scanner exists, so that GStreamer is not pointed at a
    // missing program.
    if (is_file(scanner)) {
        out.emplace_back("GST_PLUGIN_SCANNER", scanner.string());
        out.emplace_back("GST_PLUGIN_SCANNER_1_0", scanner.string());
    }
    return out;
}

std::optional<fs::path> companion_tool(const GstProfile& profile, const fs::path& launcher,
                                       const std::string& tool, const platform::Environment& environment) {
    auto beside = launcher.parent_path() / tool;
    if (is_file(beside)) return beside;
    // The Windows profile stops here, so its tools must lie beside the launcher.
    if (!profile.search_path_for_launcher) return std::nullopt;
    if (auto path = environment.get("PATH")) {
        for (const auto& folder : split(*path, profile.path_list_separator)) {
            if (!folder.empty() && is_file(fs::path(folder) / tool)) return fs::path(folder) / tool;
        }
    }
    return std::nullopt;
}

// The result is for display; keep the original path for opening files.
std::string path_text(const fs::path& path) { return utf8_lossy(path.string()); }

}  // namespace wrenhold::screenshare
