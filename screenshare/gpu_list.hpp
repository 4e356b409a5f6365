#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "screenshare/gst_profile.hpp"
#include "wrenhold/platform/process.hpp"

namespace wrenhold::screenshare {

using Json = nlohmann::ordered_json;

// One graphics adapter as the system names it.
struct Adapter {
    std::string name;
    std::string compatibility;  // the maker as the driver states it
    std::string vendor_id;      // four hex digits of the PCI vendor id, or empty
};

// "nvidia", "amd", "intel", or nothing for any other maker.
std::optional<std::string> adapter_vendor(const Adapter& adapter);

// The GPU report for the adapters over the launcher's usable encoders.
Json gpu_report(const GstProfile& profile, const std::vector<Adapter>& adapters,
                const std::vector<std::string>& encoders);

// "Name|Compatibility|VEN" lines, as the Windows adapter script writes them.
std::vector<Adapter> parse_adapter_lines(std::string_view text);

// The Windows adapter script.
std::string gpu_script();

// The PCI display adapters under a /sys/class/drm folder; names come from
// pci.ids when the system has it.
std::vector<Adapter> drm_adapters(const std::filesystem::path& drm_folder,
                                  const std::vector<std::filesystem::path>& pci_id_files);

}  // namespace wrenhold::screenshare
