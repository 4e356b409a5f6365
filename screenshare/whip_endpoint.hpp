#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "wrenhold/core/result.hpp"

namespace wrenhold::screenshare {

// The WHIP resource URL from the page's "whip" {url, streamKey}: the key
// rides in the path, percent-encoded, unless the URL already ends with it.
Result<std::string> whip_endpoint(const nlohmann::ordered_json& options);

// Every byte outside A-Z a-z 0-9 - . _ ~ as %XX.
std::string percent_encode(std::string_view text);

// A property value the launcher's pipeline parser keeps as one value:
// backslashes doubled, double quotes escaped, the whole in double quotes.
std::string quote_value(std::string_view value);

}  // namespace wrenhold::screenshare
