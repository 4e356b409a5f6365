/*
 * Converts interleaved packets of float or integer samples to interleaved 32-bit floats with the
 * wanted channel count. convert_packet derives the sample width from the format, then reads sample
 * by sample through float_sample or integer_sample. The caller's vector is resized to the result
 * and reused between packets. No resampling takes place.
 */
#include "core/packet_converter.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace wrenhold::appaudio_helper {
namespace {

// Little-endian reads, byte by byte, so that unaligned packets are fine.
std::uint32_t read_u32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::uint64_t read_u64(const std::uint8_t* at) {
    return static_cast<std::uint64_t>(read_u32(at)) | static_cast<std::uint64_t>(read_u32(at + 4)) << 32;
}

// Widths other than 4 and 8 bytes come out as silence.
float float_sample(const std::uint8_t* at, unsigned width) {
    if (width == 4) return std::bit_cast<float>(read_u32(at));
    if (width == 8) return static_cast<float>(std::bit_cast<double>(read_u64(at)));
    return 0.0f;
}

float integer_sample(const std::uint8_t* at, unsigned width) {
    switch (width) {
        case 2: {
            const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | at[1] << 8));
            return static_cast<float>(value) * (1.0f / 32768.0f);
        }
        case 3: {
            std::uint32_t raw = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                                static_cast<std::uint32_t>(at[2]) << 16;
            // Copies the sign bit of the 24-bit value into the top byte: 0xFFFFFF becomes
            // 0xFFFFFFFF, which is -1 rather than 16777215.
            if (raw & 0x800000u) raw |= 0xFF000000u;
            return static_cast<float>(static_cast<std::int32_t>(raw)) * (1.0f / 8388608.0f);
        }
        case 4:
            return static_cast<float>(static_cast<std::int32_t>(read_u32(at))) * (1.0f / 2147483648.0f);
        default:
            return 0.0f;
    }
}

}  // namespace

void fill_silence(std::uint32_t frames, int output_channels, std::vector<float>& samples) {
    samples.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(output_channels));
    // resize sets just the newly added elements to zero; samples left from the previous packet
    // must be cleared here.
    std::fill(samples.begin(), samples.end(), 0.0f);
}

void convert_packet(const std::uint8_t* data, std::uint32_t frames, const SourceFormat& source,
                    int output_channels, std::vector<float>& samples) {
    // A format without channels has nothing to read; "channel C - 1" would be
    // before the packet.
    if (source.channels == 0 || data == nullptr) {
        fill_silence(frames, output_channels, samples);
        return;
    }
    const unsigned source_channels = source.channels;
    // Bytes per sample including padding: stereo with 4-byte frames gives 2.
    const unsigned width = source.block_align / source_channels;
    // The extensible tag does not say what the samples are, so the sub-format flag decides; any
    // other tag is read as integers.
    const bool is_float = source.format_tag == format_tag_ieee_float ||
                          (source.format_tag == format_tag_extensible && source.float_sub_format);
    const auto out_channels = static_cast<unsigned>(output_channels);

    samples.resize(static_cast<std::size_t>(frames) * out_channels);
    float* out = samples.data();
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        // Widened before multiplying so that the offset is not computed in 32 bits where size_t is
        // larger.
        const std::uint8_t* frame_start = data + static_cast<std::size_t>(source.block_align) * frame;
        for (unsigned channel = 0; channel < out_channels; ++channel) {
            // Output channels beyond the source repeat its last one, so mono fills both sides of
            // stereo. Surplus source channels are dropped, not mixed: six into two keeps the first
            // two.
            const unsigned from = std::min(channel, source_channels - 1);
            const std::uint8_t* at = frame_start + static_cast<std::size_t>(width) * from;
            *out++ = is_float ? float_sample(at, width) : integer_sample(at, width);
        }
    }
}

}  // namespace wrenhold::appaudio_helper
