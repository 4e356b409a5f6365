/*
 * Reduces any JSON value to two valid encoding settings and wraps them in a report.
 */
#include "screenshare/encoding_settings.hpp"

namespace wrenhold::screenshare {

Json normalize_encoding(const Json& value) {
    bool hardware = false;
    std::string backend = "auto";
    // Each member is checked by itself, so a bad one does not cost the other: hardware true with
    // an unknown backend gives true and "auto".
    if (value.is_object()) {
        if (auto found = value.find("hardwareEncoding"); found != value.end() && found->is_boolean()) {
            hardware = found->get<bool>();
        }
        if (auto found = value.find("encoderBackend"); found != value.end() && found->is_string()) {
            auto text = found->get<std::string>();
            if (text == "auto" || text == "d3d11" || text == "vulkan") backend = text;
        }
    }
    return {{"hardwareEncoding", hardware}, {"encoderBackend", backend}};
}

Json encoding_report(const Json& normalized) {
    // The object must hold both members, as [] on a const JSON object cannot add a missing one.
    return {{"hardwareEncoding", normalized["hardwareEncoding"]},
            {"encoderBackend", normalized["encoderBackend"]},
            {"applied", normalized},
            {"diagnostics", nullptr},
            {"requiresRestart", false}};
}

}  // namespace wrenhold::screenshare
