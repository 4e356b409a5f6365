#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wrenhold::shell {

struct Asset {
    std::string_view path;  // relative, no leading slash: "assets/app-1a2b.js"
    std::string_view mime_type;
    std::span<const unsigned char> bytes;
};

// The web client's built files, embedded in the executable at build time.
std::span<const Asset> embedded_assets();

class AssetTable {
public:
    explicit AssetTable(std::span<const Asset> assets) : assets_(assets) {}

    const Asset* find(std::string_view path) const;

    // Answers a request path so that every route of the single-page client
    // loads it: the path itself, then path + ".html", then path + "/index.html",
    // then the entry page.
    const Asset* resolve(std::string_view request_path) const;

private:
    std::span<const Asset> assets_;
};

// MIME type of a file by its extension; unknown types are sent as bytes.
std::string_view mime_type_for(std::string_view path);

}  // namespace wrenhold::shell
