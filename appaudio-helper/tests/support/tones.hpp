#pragma once

#include <filesystem>
#include <span>
#include <vector>

namespace wrenhold::appaudio_helper::testing_support {

// A 16-bit stereo PCM WAV file holding a sine tone.
void write_tone_wav(const std::filesystem::path& file, double frequency, double seconds, int sample_rate);

// Power of one frequency in a block of samples (Goertzel), normalised by the
// block length so that blocks of different lengths compare.
double tone_power(std::span<const float> samples, double frequency, int sample_rate);

// Channel 0 of interleaved frames.
std::vector<float> first_channel(std::span<const float> interleaved, int channels);

}  // namespace wrenhold::appaudio_helper::testing_support
