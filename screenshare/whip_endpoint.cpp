#include "screenshare/whip_endpoint.hpp"

#include "screenshare/text_utils.hpp"

namespace wrenhold::screenshare {

namespace {

std::string member_text(const nlohmann::ordered_json& whip, const char* name) {
    if (!whip.is_object()) return "";
    auto found = whip.find(name);
    return found != whip.end() && found->is_string() ? found->get<std::string>() : "";
}

}  // namespace

std::string percent_encode(std::string_view text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0x0F];
        }
    }
    return out;
}

std::string quote_value(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '"') {
            out += "\\\"";
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

Result<std::string> whip_endpoint(const nlohmann::ordered_json& options) {
    nlohmann::ordered_json whip = options.is_object() && options.contains("whip") ? options["whip"] : nullptr;
    std::string url(trim(member_text(whip, "url")));
    while (!url.empty() && url.back() == '/') url.pop_back();
    std::string key(trim(member_text(whip, "streamKey")));
    if (url.empty()) {
        return fail("Missing WHIP endpoint.");
    }
    if (key.empty() || url.ends_with("/" + key)) {
        return url;
    }
    return url + "/" + percent_encode(key);
}

}  // namespace wrenhold::screenshare
