/*
 * Builds the JSON answer on whether native publishing can work on this machine, and keeps it for a
 * short time. A request takes the cached answer or computes a new one: look up the launcher, probe
 * its elements and encoders, check the display session on Linux, then gather all problems into one
 * reason. No launcher ends the work early with a report whose features are all false.
 */
#include "screenshare/support_report.hpp"

#include "screenshare/display_session.hpp"

namespace wrenhold::screenshare {

namespace {

Json tls_backends(bool openssl) { return {{"gnutls", false}, {"openssl", openssl}, {"schannel", false}}; }

std::string join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (const auto& part : parts) {
        out += (out.empty() ? "" : separator) + part;
    }
    return out;
}

}  // namespace

Json SupportReporter::probe_failed() {
    return {{"ok", false}, {"reason", "Native publisher support probe failed."}};
}

// A forced refresh skips only the reading of the cache; its result is stored and serves later
// calls. Negative reports are cached too, so a newly installed launcher can stay unnoticed for up
// to 30 seconds unless a refresh is forced.
Json SupportReporter::report(bool force_refresh) {
    if (!force_refresh) {
        if (auto cached = cache_.fresh()) {
            return *cached;
        }
    }
    Json report = compute();
    cache_.store(report);
    return report;
}

Json SupportReporter::not_found_report() const {
    Json features = Json::object();
    for (const char* name :
         {"whipMuxer", "ddagrab", "gfxcapture", "dshowInput", "h264Nvenc", "libopus", "whipDtlsBackend"}) {
        features[name] = false;
    }
    return {{"ok", false},
            {"platform", profile_.platform_word},
            {"reason", profile_.product_launcher + " or " + profile_.gst_launcher + " was not found."},
            {"backend", "gstreamer"},
            {"features", features},
            {"tlsBackends", tls_backends(false)},
            {"checkedAt", clock_.now_ms()}};
}

Json SupportReporter::compute() {
    auto launcher = find_launcher(profile_, environment_, folders_);
    if (!launcher) {
        return not_found_report();
    }
    std::vector<std::string> missing;
    // The pointers refer to entries of the profile's own list, which stays unchanged while the
    // report is built.
    std::vector<std::pair<const ElementFeature*, bool>> found;
    for (const auto& required : profile_.required_elements) {
        bool present = probe_.has_element(*launcher, required.element);
        found.emplace_back(&required, present);
        // An absent optional element only turns its feature false; an absent required one makes
        // the whole report fail.
        if (!present && required.required) missing.push_back(required.element);
    }
    const bool nvenc = probe_.has_element(*launcher, "nvh264enc");
    const auto encoders = encoders_.encoders(*launcher);
    // One usable encoder is enough, so the alternatives are named as a single missing item.
    if (encoders.empty()) {
        missing.push_back(encoder_alternatives(profile_));
    }

    std::vector<std::string> problems;
    if (!missing.empty()) {
        problems.push_back("gstreamer is missing: " + join(missing, ", "));
    }
    // Stays null outside Linux, and the displaySession key is then left out.
    Json session = nullptr;
    if (profile_.kind == ProfileKind::Linux) {
        auto kind = detect_display_session(environment_);
        session = session_word(kind);
        if (auto why = capture_unavailable_reason(kind); !why.empty()) {
            problems.push_back(why);
        }
    }
    const bool ok = problems.empty();

    Json features = Json::object();
    // Called twice because ordered_json keeps insertion order: the flag picks which features come
    // before the encoder entries and which after. Elements without a feature name are not listed,
    // yet can still count as missing.
    auto add_element_features = [&](bool after_encoders) {
        for (const auto& [required, present] : found) {
            if (!required->feature.empty() && required->listed_after_encoders == after_encoders) {
                features[required->feature] = present;
            }
        }
    };
    add_element_features(false);
    features["h264Encoder"] = !encoders.empty();
    features["h264Encoders"] = encoders;
    features["ddagrab"] = false;
    features["gfxcapture"] = false;
    features["dshowInput"] = false;
    features["h264Nvenc"] = nvenc;
    add_element_features(true);
    // Follows the overall result, so a missing encoder also turns this false.
    features["whipDtlsBackend"] = ok;

    Json report = {{"ok", ok},
                   {"platform", profile_.platform_word},
                   {"backend", "gstreamer"},
                   {"gstPath", path_text(*launcher)},
                   {"reason", ok ? Json(nullptr) : Json(join(problems, "; "))},
                   {"features", features},
                   {"tlsBackends", tls_backends(true)},
                   {"checkedAt", clock_.now_ms()}};
    if (!session.is_null()) {
        report["displaySession"] = session;
    }
    return report;
}

}  // namespace wrenhold::screenshare
