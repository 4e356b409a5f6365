/*
 * Lists graphics adapters and picks a hardware encoder for each. Adapters come either from lines
 * of text with fields split by bars, or from a DRM folder with names looked up in a pci.ids file.
 * Both ways yield the same Adapter records, which the report then assigns to a vendor, matches
 * against the encoders passed in and turns into JSON.
 */
#include "screenshare/gpu_list.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "screenshare/text_utils.hpp"

namespace wrenhold::shell {
std::string_view screenshare_gpus_script();
}

namespace wrenhold::screenshare {

namespace fs = std::filesystem;

namespace {

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

std::string preferred_encoder(const GstProfile& profile, const std::string& vendor) {
    if (vendor == "nvidia") return profile.gpu_encoders.nvidia;
    if (vendor == "amd") return profile.gpu_encoders.amd;
    return profile.gpu_encoders.intel;
}

bool is_integrated(const std::string& vendor, const std::string& name) {
    std::string low = ascii_lower(name);
    while (!low.empty() && std::string_view(" \t\r\n\v\f").find(low.back()) != std::string_view::npos)
        low.pop_back();
    // An AMD name that ends in "graphics" is taken as integrated, which is why trailing blanks
    // were removed first: "AMD Radeon Graphics" is, "AMD Radeon Pro" is not. An Intel adapter is
    // integrated unless its name holds "arc".
    if (vendor == "amd") return low.ends_with("graphics");
    if (vendor == "intel") return !contains(low, "arc");
    return false;
}

std::string read_trimmed(const fs::path& path) {
    // A file that cannot be opened gives an empty string, which drm_adapters then rejects as a
    // vendor id.
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::string(trim(text));
}

// "0x10de" -> "10de"
std::string hex_id(const std::string& raw) {
    std::string low = ascii_lower(raw);
    return low.starts_with("0x") ? low.substr(2) : low;
}

// Vendor and device names from a pci.ids file, for the ids we need only.
struct PciNames {
    std::map<std::string, std::string> vendors;
    std::map<std::string, std::string> devices;  // "vvvv:dddd"
};

// Only the first file that opens is read. An unindented line starts a vendor, with its id in
// columns 0 to 3 and its name from column 6; a line with one tab is a device of that vendor,
// shifted by one. Lines with two tabs are skipped. Vendor names are kept unfiltered, device names
// only for the wanted pairs.
PciNames pci_names(const std::vector<fs::path>& files,
                   const std::vector<std::pair<std::string, std::string>>& wanted) {
    PciNames names;
    for (const auto& file : files) {
        std::ifstream in(file);
        if (!in) continue;
        std::string vendor;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            if (line[0] != '\t') {
                vendor = ascii_lower(line.substr(0, 4));
                if (line.size() > 6) names.vendors.emplace(vendor, line.substr(6));
            } else if (line.size() > 7 && line[1] != '\t') {
                std::string key = vendor + ":" + ascii_lower(line.substr(1, 4));
                for (const auto& [v, d] : wanted) {
                    if (key == v + ":" + d) names.devices.emplace(key, line.substr(7));
                }
            }
        }
        break;
    }
    return names;
}

}  // namespace

std::optional<std::string> adapter_vendor(const Adapter& adapter) {
    const std::string text = ascii_lower(adapter.name + " " + adapter.compatibility);
    const std::string id = ascii_lower(adapter.vendor_id);
    // Either the id or the text is enough, and the first match wins: "radeon" in the text gives
    // amd even if the id is 8086. The id must come without "0x".
    if (id == "10de" || contains(text, "nvidia")) return "nvidia";
    if (id == "1002" || contains(text, "advanced micro") || contains(text, "amd") ||
        contains(text, "radeon")) {
        return "amd";
    }
    if (id == "8086" || contains(text, "intel")) return "intel";
    return std::nullopt;
}

Json gpu_report(const GstProfile& profile, const std::vector<Adapter>& adapters,
                const std::vector<std::string>& encoders) {
    Json gpus = Json::array();
    bool has_discrete = false;
    auto available = [&](const std::string& encoder) {
        return std::find(encoders.begin(), encoders.end(), encoder) != encoders.end();
    };
    for (const auto& adapter : adapters) {
        auto vendor = adapter_vendor(adapter);
        if (!vendor || encoders.empty()) continue;
        std::string encoder = preferred_encoder(profile, *vendor);
        // An adapter is listed only with an encoder that is present: the vendor's own, else the
        // fallback. Otherwise it is dropped and does not count for hasDiscrete.
        if (!available(encoder)) {
            if (!available(profile.gpu_encoders.fallback)) continue;
            encoder = profile.gpu_encoders.fallback;
        }
        const std::string id = *vendor + ":" + adapter.name;
        bool listed = false;
        // Two cards of the same vendor and name share an id, so they get one entry.
        for (const auto& gpu : gpus) listed = listed || gpu["id"] == id;
        if (listed) continue;
        const bool integrated = is_integrated(*vendor, adapter.name);
        has_discrete = has_discrete || !integrated;
        gpus.push_back({{"id", id},
                        {"label", adapter.name},
                        {"vendor", *vendor},
                        {"encoder", encoder},
                        {"integrated", integrated}});
    }
    return {{"gpus", gpus}, {"encoders", encoders}, {"hasDiscrete", has_discrete}};
}

std::vector<Adapter> parse_adapter_lines(std::string_view text) {
    std::vector<Adapter> adapters;
    std::size_t start = 0;
    // After the last line start moves past text.size(), which ends the loop; text without a
    // closing line break still gives its last line.
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        std::string_view line =
            trim(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        if (line.empty()) continue;
        std::string parts[3];
        // Missing fields stay empty and the third takes the rest of the line: "A | B" leaves the
        // third empty, "A|B|C|D" makes it "C|D".
        for (int i = 0; i < 3; ++i) {
            auto bar = i < 2 ? line.find('|') : std::string_view::npos;
            parts[i] = std::string(trim(line.substr(0, bar)));
            if (bar == std::string_view::npos) break;
            line.remove_prefix(bar + 1);
        }
        adapters.push_back({parts[0], parts[1], parts[2]});
    }
    return adapters;
}

std::string gpu_script() { return std::string(shell::screenshare_gpus_script()); }

std::vector<Adapter> drm_adapters(const fs::path& drm_folder, const std::vector<fs::path>& pci_id_files) {
    struct Card {
        std::string name, vendor, device;
    };
    std::vector<Card> cards;
    std::error_code error;
    // With the error code a missing folder gives no entries instead of an exception.
    for (const auto& entry : fs::directory_iterator(drm_folder, error)) {
        const std::string name = entry.path().filename().string();
        // card0, card1...; connectors such as card0-HDMI-A-1 are not adapters.
        if (!name.starts_with("card") || name.size() == 4 || !parse_unsigned(name.substr(4), 1'000'000))
            continue;
        const std::string vendor = hex_id(read_trimmed(entry.path() / "device" / "vendor"));
        if (vendor.size() != 4) continue;
        cards.push_back({name, vendor, hex_id(read_trimmed(entry.path() / "device" / "device"))});
    }
    // The folder yields its entries in no fixed order. Comparing lengths first puts card2 before
    // card10.
    std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
        return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
    });
    std::vector<std::pair<std::string, std::string>> wanted;
    for (const auto& card : cards) wanted.emplace_back(card.vendor, card.device);
    const PciNames names = pci_names(pci_id_files, wanted);
    std::vector<Adapter> adapters;
    for (const auto& card : cards) {
        auto vendor_name = names.vendors.find(card.vendor);
        auto device_name = names.devices.find(card.vendor + ":" + card.device);
        // A device without a known name gets one made of its ids. The vendor id is passed on in
        // any case, so adapter_vendor can work without a pci.ids file.
        std::string name = device_name != names.devices.end()
                               ? device_name->second
                               : "PCI display adapter " + card.vendor + ":" + card.device;
        adapters.push_back(
            {name, vendor_name != names.vendors.end() ? vendor_name->second : std::string(), card.vendor});
    }
    return adapters;
}

}  // namespace wrenhold::screenshare
