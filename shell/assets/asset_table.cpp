#include "shell/assets/asset_table.hpp"

#include <array>
#include <utility>

#include "shell/app/app_config.hpp"

namespace wrenhold::shell {

namespace {

std::string_view strip_query_and_slashes(std::string_view path) {
    if (auto cut = path.find_first_of("?#"); cut != std::string_view::npos) {
        path = path.substr(0, cut);
    }
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    while (!path.empty() && path.back() == '/') {
        path.remove_suffix(1);
    }
    return path;
}

}  // namespace

const Asset* AssetTable::find(std::string_view path) const {
    for (const auto& asset : assets_) {
        if (asset.path == path) {
            return &asset;
        }
    }
    return nullptr;
}

const Asset* AssetTable::resolve(std::string_view request_path) const {
    std::string path(strip_query_and_slashes(request_path));
    if (!path.empty()) {
        for (const auto& candidate : {path, path + ".html", path + "/index.html"}) {
            if (const Asset* asset = find(candidate)) {
                return asset;
            }
        }
    }
    return find(kEntryPage);
}

std::string_view mime_type_for(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kTypes{{
        {".html", "text/html"},        {".js", "text/javascript"},
        {".mjs", "text/javascript"},   {".css", "text/css"},
        {".json", "application/json"}, {".webmanifest", "application/manifest+json"},
        {".svg", "image/svg+xml"},     {".png", "image/png"},
        {".ico", "image/x-icon"},      {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},       {".gif", "image/gif"},
        {".webp", "image/webp"},       {".mp3", "audio/mpeg"},
        {".ogg", "audio/ogg"},         {".wasm", "application/wasm"},
        {".woff", "font/woff"},        {".woff2", "font/woff2"},
        {".txt", "text/plain"},        {".map", "application/json"},
    }};
    for (const auto& [extension, type] : kTypes) {
        if (path.size() >= extension.size() && path.substr(path.size() - extension.size()) == extension) {
            return type;
        }
    }
    return "application/octet-stream";
}

}  // namespace wrenhold::shell
