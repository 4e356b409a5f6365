#include "appaudio/utf8_text.hpp"

#include <nlohmann/json.hpp>

namespace wrenhold::appaudio {

std::string utf8_lossy(std::span<const char> bytes) {
    std::string raw(bytes.data(), bytes.size());
    // The JSON writer's UTF-8 decoder already does the replacement (one U+FFFD
    // per maximal invalid subpart); writing and reading back reuses it rather
    // than keeping a second decoder here.
    auto quoted =
        nlohmann::json(std::move(raw)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(quoted).get<std::string>();
}

}  // namespace wrenhold::appaudio
