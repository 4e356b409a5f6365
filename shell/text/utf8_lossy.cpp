#include "shell/text/utf8_lossy.hpp"

#include <nlohmann/json.hpp>

namespace wrenhold::shell {

std::string utf8_lossy(std::string_view bytes) {
    // The JSON writer's UTF-8 decoder already replaces each maximal invalid
    // subpart; writing the text and reading it back reuses that decoder
    // rather than keeping one of our own.
    auto quoted =
        nlohmann::json(std::string(bytes)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(quoted).get<std::string>();
}

}  // namespace wrenhold::shell
