#pragma once

#include <cstdint>
#include <vector>

namespace wrenhold::appaudio_helper {

inline constexpr std::uint16_t format_tag_ieee_float = 3;
inline constexpr std::uint16_t format_tag_extensible = 0xFFFE;

// What the converter needs to know about a packet's layout.
struct SourceFormat {
    std::uint16_t format_tag = format_tag_ieee_float;
    std::uint16_t channels = 2;
    std::uint16_t block_align = 8;  // bytes per frame
    // Set when an extensible format names the IEEE float sub-format.
    bool float_sub_format = false;
};

// Fills `samples` with frames x output_channels floats read from `data`.
// Missing source channels repeat the last one; extra ones are dropped.
// The vector is resized, never shrunk, so a reserved buffer is reused.
void convert_packet(const std::uint8_t* data, std::uint32_t frames, const SourceFormat& source,
                    int output_channels, std::vector<float>& samples);

void fill_silence(std::uint32_t frames, int output_channels, std::vector<float>& samples);

}  // namespace wrenhold::appaudio_helper
