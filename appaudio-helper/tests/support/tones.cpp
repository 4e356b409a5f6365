/*
 * Writes test tones as WAV files and measures how strongly a tone is present in captured samples.
 * Since the writer uses a fixed amplitude of 0.4, the measuring side can expect a known power,
 * whatever the length of the recording.
 */
#include "support/tones.hpp"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>

namespace wrenhold::appaudio_helper::testing_support {
namespace {

// Lowest byte first, as WAV requires: 48000 is written as 80 BB 00 00 in hex.
void put_u32(std::ofstream& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.put(static_cast<char>(value >> shift));
}
void put_u16(std::ofstream& out, std::uint16_t value) {
    out.put(static_cast<char>(value));
    out.put(static_cast<char>(value >> 8));
}

}  // namespace

void write_tone_wav(const std::filesystem::path& file, double frequency, double seconds, int sample_rate) {
    const auto frames = static_cast<std::uint32_t>(seconds * sample_rate);
    // Two channels of 16 bits take 4 bytes a frame, so 30 seconds at 48 kHz give 5760000 bytes.
    const std::uint32_t data_bytes = frames * 4;
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes of the 44 byte header, hence 36.
    put_u32(out, 36 + data_bytes);
    out.write("WAVEfmt ", 8);
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 2);
    put_u32(out, static_cast<std::uint32_t>(sample_rate));
    put_u32(out, static_cast<std::uint32_t>(sample_rate) * 4);
    put_u16(out, 4);
    put_u16(out, 16);
    out.write("data", 4);
    put_u32(out, data_bytes);
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const double phase = 2 * std::numbers::pi * frequency * frame / sample_rate;
        // The peak is about 13107, far from the 16-bit limit, so two tones can be summed without
        // clipping.
        const auto value = static_cast<std::int16_t>(std::lround(0.4 * 32767 * std::sin(phase)));
        put_u16(out, static_cast<std::uint16_t>(value));
        put_u16(out, static_cast<std::uint16_t>(value));
    }
}

// Runs the Goertzel recurrence, which gives the power at one frequency without a full transform.
// Dividing by the squared length makes a sine of amplitude A measure about A * A / 4, so 0.4 gives
// 0.04. Empty input gives 0.
double tone_power(std::span<const float> samples, double frequency, int sample_rate) {
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / sample_rate);
    double previous = 0;
    double before_previous = 0;
    for (const float sample : samples) {
        const double current = sample + coefficient * previous - before_previous;
        before_previous = previous;
        previous = current;
    }
    const double power =
        previous * previous + before_previous * before_previous - coefficient * previous * before_previous;
    const double length = static_cast<double>(samples.size());
    return length > 0 ? power / (length * length) : 0.0;
}

// Takes every channels-th sample from the first; channels must be positive, or the index would not
// advance.
std::vector<float> first_channel(std::span<const float> interleaved, int channels) {
    std::vector<float> channel;
    for (std::size_t index = 0; index < interleaved.size(); index += static_cast<std::size_t>(channels)) {
        channel.push_back(interleaved[index]);
    }
    return channel;
}

}  // namespace wrenhold::appaudio_helper::testing_support
