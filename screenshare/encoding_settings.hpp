#pragma once

#include <nlohmann/json.hpp>

namespace wrenhold::screenshare {

using Json = nlohmann::ordered_json;

// {"hardwareEncoding", "encoderBackend"} from any stored or sent value:
// unusable members take their defaults.
Json normalize_encoding(const Json& value);

// The report both encoding commands answer with, for a normalized object.
Json encoding_report(const Json& normalized);

}  // namespace wrenhold::screenshare
