#pragma once

#include <nlohmann/json.hpp>

#include "screenshare/element_probe.hpp"
#include "screenshare/encoder_list.hpp"
#include "screenshare/gst_profile.hpp"
#include "screenshare/launcher_lookup.hpp"
#include "screenshare/result_cache.hpp"

namespace wrenhold::screenshare {

using Json = nlohmann::ordered_json;

// Whether the native publisher can run here and what it found, as the web
// client asks before choosing between the native and the browser path.
class SupportReporter {
public:
    static constexpr std::int64_t kFreshSeconds = 30;

    SupportReporter(const GstProfile& profile, const platform::Environment& environment,
                    SearchFolders folders, ElementProbe& probe, EncoderList& encoders,
                    const platform::Clock& clock)
        : profile_(profile),
          environment_(environment),
          folders_(std::move(folders)),
          probe_(probe),
          encoders_(encoders),
          clock_(clock),
          cache_(clock, kFreshSeconds) {}

    // The cached report while it is fresh, unless a refresh is forced.
    Json report(bool force_refresh);

    // What a failed probe worker answers.
    static Json probe_failed();

private:
    Json compute();
    Json not_found_report() const;

    const GstProfile& profile_;
    const platform::Environment& environment_;
    SearchFolders folders_;
    ElementProbe& probe_;
    EncoderList& encoders_;
    const platform::Clock& clock_;
    CachedSlot<Json> cache_;
};

}  // namespace wrenhold::screenshare
