/*
 * Checks how raw packets in various sample formats and channel counts become interleaved floats.
 * Each table row holds the packet bytes, a source layout and the exact samples expected, and one
 * parameterized test converts and compares them. A last test follows the storage of a single
 * buffer through several conversions, because callers reuse it from packet to packet.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/packet_converter.hpp"

namespace wrenhold::appaudio_helper {
namespace {

// Writes each float with its lowest byte first, whatever the byte order of the host: 0.25f has the
// bits 0x3E800000 and becomes 00 00 80 3E.
std::vector<std::uint8_t> float_bytes(std::initializer_list<float> values) {
    std::vector<std::uint8_t> bytes;
    for (const float value : values) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    return bytes;
}

// The third field is the size of a whole frame, so 2 channels of 3 bytes give 6. The width of one
// sample is not passed on separately. The last flag matters for the extensible tag, where it tells
// float data from integers.
SourceFormat layout(std::uint16_t tag, std::uint16_t channels, std::uint16_t bytes_per_sample,
                    bool float_sub_format = false) {
    return {tag, channels, static_cast<std::uint16_t>(channels * bytes_per_sample), float_sub_format};
}

// The expected vector holds frames x output_channels samples, which also fixes the size that the
// conversion must leave behind.
struct ConversionCase {
    std::string name;
    std::vector<std::uint8_t> packet;
    std::uint32_t frames;
    SourceFormat source;
    int output_channels;
    std::vector<float> expected;
};

void PrintTo(const ConversionCase& conversion, std::ostream* out) { *out << conversion.name; }

class AppAudioHelperConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(AppAudioHelperConversion, ProducesInterleavedFloats) {
    const ConversionCase& conversion = GetParam();
    // The size of 3 differs from that of every expected result, so the conversion has to set the
    // size as well as the values.
    std::vector<float> samples(3, 99.0f);  // leftovers from an earlier packet must not survive
    convert_packet(conversion.packet.data(), conversion.frames, conversion.source, conversion.output_channels,
                   samples);
    // Exact comparison works here because floats are copied unchanged and integers are divided by
    // powers of two, which loses nothing for the values in the table.
    EXPECT_EQ(samples, conversion.expected);
}

constexpr std::uint16_t pcm = 1;

// Integers are scaled by the size of their negative range, so the lowest value gives exactly -1
// and the highest stays just below 1: 32767 / 32768 for 16 bits. The extensible integer row uses
// 0x40000000, which is 0.5 as an integer but would be 2.0 if read as a float. Missing output
// channels repeat the last source channel and surplus source channels are dropped. An unsupported
// width or a source without channels yields zeros for the full frame count, so the timeline keeps
// its length.
INSTANTIATE_TEST_SUITE_P(
    Formats, AppAudioHelperConversion,
    testing::Values(ConversionCase{"Float32StereoIsCopied",
                                   float_bytes({0.25f, -0.5f, 1.5f, -2.0f}),
                                   2,
                                   layout(format_tag_ieee_float, 2, 4),
                                   2,
                                   {0.25f, -0.5f, 1.5f, -2.0f}},
                    ConversionCase{"ExtensibleFloatIsCopied",
                                   float_bytes({0.125f, 0.75f}),
                                   1,
                                   layout(format_tag_extensible, 2, 4, true),
                                   2,
                                   {0.125f, 0.75f}},
                    ConversionCase{"Int16ScalesBy32768",
                                   {0x00, 0x40, 0x00, 0x80, 0xFF, 0x7F, 0xFF, 0xFF},
                                   2,
                                   layout(pcm, 2, 2),
                                   2,
                                   {0.5f, -1.0f, 32767.0f / 32768.0f, -1.0f / 32768.0f}},
                    ConversionCase{"Int24TakesSignFromBit23",
                                   {0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF},
                                   3,
                                   layout(pcm, 1, 3),
                                   1,
                                   {0.5f, -1.0f, -1.0f / 8388608.0f}},
                    ConversionCase{"Int32ScalesBy2Pow31",
                                   {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x80},
                                   1,
                                   layout(pcm, 2, 4),
                                   2,
                                   {0.5f, -1.0f}},
                    ConversionCase{"ExtensibleIntegerIsNotReadAsFloat",
                                   {0x00, 0x00, 0x00, 0x40},
                                   1,
                                   layout(format_tag_extensible, 1, 4, false),
                                   1,
                                   {0.5f}},
                    ConversionCase{"MonoRepeatsIntoEveryOutputChannel",
                                   {0x00, 0x40, 0x00, 0xC0},
                                   2,
                                   layout(pcm, 1, 2),
                                   3,
                                   {0.5f, 0.5f, 0.5f, -0.5f, -0.5f, -0.5f}},
                    ConversionCase{"StereoToFourRepeatsTheLastChannel",
                                   float_bytes({0.1f, 0.2f}),
                                   1,
                                   layout(format_tag_ieee_float, 2, 4),
                                   4,
                                   {0.1f, 0.2f, 0.2f, 0.2f}},
                    ConversionCase{"SixChannelsDownToTwoDropExtras",
                                   float_bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
                                   2,
                                   layout(format_tag_ieee_float, 6, 4),
                                   2,
                                   {1, 2, 7, 8}},
                    ConversionCase{"EightBitGivesZero", {0x80, 0xFF}, 2, layout(pcm, 1, 1), 1, {0.0f, 0.0f}},
                    ConversionCase{"NoSourceChannelsGivesSilence",
                                   {0x00, 0x40},
                                   2,
                                   SourceFormat{pcm, 0, 0, false},
                                   2,
                                   {0.0f, 0.0f, 0.0f, 0.0f}},
                    ConversionCase{"NoFramesGivesAnEmptyBuffer", {}, 0, layout(pcm, 2, 2), 2, {}}));

// Runs a medium, a maximal and a tiny request through one buffer. The silence of 9600 x 2 samples
// fills the reserve exactly, and shrinking to 10 frames afterwards must not give up the storage.
// An unchanged pointer shows that no step reallocated, which matters on a capture thread that
// should not wait for the allocator.
TEST(AppAudioHelperConversionBuffer, ReusesReservedStorage) {
    std::vector<float> samples;
    samples.reserve(9600 * 2);
    const float* storage = samples.data();
    // 480 frames x 2 channels x 2 bytes. The byte value is arbitrary, as only size and storage are
    // checked.
    const std::vector<std::uint8_t> packet(480 * 2 * 2, 0x11);
    convert_packet(packet.data(), 480, layout(pcm, 2, 2), 2, samples);
    fill_silence(9600, 2, samples);
    convert_packet(packet.data(), 10, layout(pcm, 2, 2), 2, samples);
    EXPECT_EQ(samples.size(), 20u);
    EXPECT_EQ(samples.data(), storage);
}

}  // namespace
}  // namespace wrenhold::appaudio_helper
