/*
 * Probes the profile's encoders one by one and caches those present under the launcher's path
 * text.
 */
#include "screenshare/encoder_list.hpp"

#include "screenshare/launcher_lookup.hpp"

namespace wrenhold::screenshare {

std::vector<std::string> EncoderList::encoders(const std::filesystem::path& launcher) {
    const auto key = path_text(launcher);
    if (auto cached = cache_.fresh(key)) {
        return *cached;
    }
    std::vector<std::string> present;
    for (const auto& encoder : profile_.encoders) {
        if (probe_.has_element(launcher, encoder)) {
            present.push_back(encoder);
        }
    }
    // An empty result is stored too, so absent encoders are not probed again until it expires.
    cache_.store(key, present);
    return present;
}

}  // namespace wrenhold::screenshare
