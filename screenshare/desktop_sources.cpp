/*
 * Builds the source list for a picker, as JSON entries with an id and a name. The entries come
 * from monitors and windows passed in, or from the output of a listing script whose two switches
 * are filled in here. A cached answer is reused only while it is fresh and was made for the same
 * kinds.
 */
#include "screenshare/desktop_sources.hpp"

#include "screenshare/text_utils.hpp"

namespace wrenhold::shell {
std::string_view desktop_sources_script();
}

namespace wrenhold::screenshare {

namespace {

Json source(const std::string& id, const std::string& name) {
    return {{"id", id}, {"name", name}, {"thumbnail", nullptr}, {"appIcon", nullptr}};
}

void substitute(std::string& script, const std::string& placeholder, bool value) {
    // The placeholder must be in the script: replace throws std::out_of_range when find returns
    // npos. Only the first occurrence changes.
    script.replace(script.find(placeholder), placeholder.size(), value ? "$true" : "$false");
}

}  // namespace

SourceKinds source_kinds(const Json& opts) {
    if (!opts.is_object()) return {};
    auto types = opts.find("types");
    if (types == opts.end() || !types->is_array()) return {};
    // Starting from neither, an empty array or one with only unknown words asks for nothing,
    // unlike a missing one, which asks for both.
    SourceKinds kinds{false, false};
    for (const auto& type : *types) {
        if (type == "screen") kinds.screens = true;
        if (type == "window") kinds.windows = true;
    }
    return kinds;
}

Json monitor_sources(const std::vector<MonitorRect>& monitors) {
    Json out = Json::array();
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const auto& monitor = monitors[i];
        // Ids count from 0 and names from 1: a second, primary monitor gives "screen:1:0" and
        // "Screen 2 (Primary) 1920x1080".
        out.push_back(source("screen:" + std::to_string(i) + ":0",
                             "Screen " + std::to_string(i + 1) + (monitor.primary ? " (Primary)" : "") + " " +
                                 std::to_string(monitor.width) + "x" + std::to_string(monitor.height)));
    }
    return out;
}

Json window_sources(const std::vector<WindowSource>& windows) {
    Json out = Json::array();
    for (const auto& window : windows) {
        auto title = trim(window.title);
        if (title.empty()) continue;
        out.push_back(source("window:" + std::to_string(window.handle) + ":0", std::string(title)));
    }
    return out;
}

std::string desktop_sources_script(SourceKinds kinds) {
    std::string script(shell::desktop_sources_script());
    substitute(script, "__INCLUDE_SCREENS__", kinds.screens);
    substitute(script, "__INCLUDE_WINDOWS__", kinds.windows);
    return script;
}

Json parse_desktop_sources_output(const Result<platform::CompletedProcess>& done) {
    if (!done || done->status.code != 0) return Json::array();
    // The last argument turns exceptions off, so malformed output comes back as a discarded value.
    auto parsed = Json::parse(trim(utf8_lossy(done->stdout_text)), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("sources")) return Json::array();
    return parsed["sources"];
}

Json DesktopSources::list(const Json& opts) {
    const SourceKinds kinds = source_kinds(opts);
    if (auto cached = cache_.fresh(); cached && cached->first == kinds) return cached->second;
    Json answer = compute_(kinds);
    cache_.store({kinds, answer});
    return answer;
}

}  // namespace wrenhold::screenshare
