/*
 * Finds and ends launchers left over from earlier runs, by two routes that the factory at the end
 * picks from the profile. On Windows a PowerShell script does the whole job, with an owner pattern
 * put into its text before it starts. Elsewhere the cleanup works from /proc, and a process counts
 * as ours when its user, name, marker and command line all agree.
 */
#include "screenshare/stale_publishers.hpp"

#include <string_view>

#include "screenshare/powershell_desktop.hpp"
#include "screenshare/text_utils.hpp"

namespace wrenhold::shell {
std::string_view stale_publishers_script();
}

namespace wrenhold::screenshare {

namespace {

// /proc's comm holds at most 15 bytes of the program name.
constexpr std::size_t kCommLength = 15;

bool names_launcher(const std::string& name, const GstProfile& profile) {
    for (const auto& launcher : {profile.product_launcher, profile.gst_launcher}) {
        // The expected name is cut just as the kernel cuts comm: "WrenholdStreamer" has 16
        // characters and is compared as "WrenholdStreame". Shorter names compare whole.
        if (name == launcher.substr(0, kCommLength)) return true;
    }
    return false;
}

bool holds_whip_sink(const std::vector<std::string>& command) {
    for (const auto& argument : command) {
        const std::string low = ascii_lower(argument);
        if (low.find("whipsink") != std::string::npos || low.find("whipclientsink") != std::string::npos ||
            low.find("whip-endpoint=") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Runs the PowerShell cleanup script and waits for it, within the quit's bound
// (it runs at every quit); its outcome does not matter.
class ScriptCleanup final : public StalePublisherCleanup {
public:
    explicit ScriptCleanup(platform::ProcessLauncher& processes) : processes_(processes) {}

    void run(const std::set<int>&) override {
        auto spec = powershell_spec(stale_publisher_script(""));
        spec.stdout_mode = platform::StreamMode::Null;
        spec.stderr_mode = platform::StreamMode::Null;
        auto done = platform::run_to_completion(processes_, spec, {.time = platform::kQuitWaitBound});
        (void)done;
    }

private:
    platform::ProcessLauncher& processes_;
};

// A regular-expression literal for the text, inside a single-quoted PowerShell string.
std::string literal_pattern(std::string_view text) {
    // Escapes for two readers: "a.b" becomes "a\.b" for the regular expression, and "it's" becomes
    // "it''s", because a doubled quote stands for one inside a single-quoted PowerShell string.
    std::string out;
    for (char c : text) {
        if (std::string_view(".\\+*?[^]$(){}=!<>|:-#/").find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

}  // namespace

bool is_stale_launcher(const ProcessSnapshot& process, unsigned own_uid, const GstProfile& profile,
                       const std::string& marker_value) {
    if (process.uid != own_uid || !names_launcher(process.name, profile)) return false;
    // The whole "NAME=value" entry must match, so a launcher carrying another marker value is left
    // alone. Live launchers match as well; the caller has to exclude them.
    const std::string marker = std::string(kPublisherMarkerVariable) + "=" + marker_value;
    bool marked = false;
    for (const auto& variable : process.environment) {
        if (variable == marker) marked = true;
    }
    return marked && holds_whip_sink(process.command);
}

std::string stale_publisher_script(const std::string& service_host) {
    std::string script(shell::stale_publishers_script());
    std::string owners = "Wrenhold";
    // An empty host must add no "|", since an empty alternative would match any text. The host
    // "m.example" gives "Wrenhold|m\.example".
    if (!service_host.empty()) owners += "|" + literal_pattern(service_host);
    const std::string placeholder = "__OWNER_PATTERN__";
    // The script has to contain the placeholder: without it find returns npos and replace throws
    // std::out_of_range.
    script.replace(script.find(placeholder), placeholder.size(), owners);
    return script;
}

std::unique_ptr<StalePublisherCleanup> stale_publisher_cleanup(const GstProfile& profile,
                                                               platform::ProcessLauncher& processes,
                                                               std::string marker_value) {
    if (profile.kind == ProfileKind::Windows) return std::make_unique<ScriptCleanup>(processes);
    return proc_stale_cleanup(profile, std::move(marker_value));
}

}  // namespace wrenhold::screenshare
