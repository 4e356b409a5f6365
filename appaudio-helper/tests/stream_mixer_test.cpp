/*
 * Pins down how StreamMixer queues samples per stream and sums them into one output block. Tests
 * push numbered samples and compare the mixed block, so the numbers that come out show which
 * frames were kept, dropped or padded. The boolean from mix tells whether a stream contributed. A
 * parameterised test then runs a source slightly off the output's speed for thousands of mixes.
 */
#include "linux/stream_mixer.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace wrenhold::appaudio_helper {
namespace {

// Mono keeps the numbers readable: prime after 4 frames, at most 8 held.
class AppAudioHelperStreamMixer : public testing::Test {
protected:
    StreamMixer mixer{1, 4, 8};
    std::vector<float> out;
};

TEST_F(AppAudioHelperStreamMixer, NothingFollowedIsSilence) {
    // The block is still filled to the requested length, so a caller can write it out whatever the
    // result.
    EXPECT_FALSE(mixer.mix(3, out));
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0}));
}

TEST_F(AppAudioHelperStreamMixer, StreamJoinsOnceItHoldsThePrimingDepth) {
    mixer.add_stream(7);
    mixer.push(7, std::vector<float>{1, 2, 3});
    // Three frames are below the depth of four. The refused mix must also leave them queued, since
    // 1 and 2 come out first afterwards.
    EXPECT_FALSE(mixer.mix(2, out));
    mixer.push(7, std::vector<float>{4});
    EXPECT_TRUE(mixer.mix(2, out));
    EXPECT_EQ(out, (std::vector<float>{1, 2}));
}

TEST_F(AppAudioHelperStreamMixer, SumsStreamsSampleBySample) {
    mixer.add_stream(1);
    mixer.add_stream(2);
    mixer.push(1, std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
    mixer.push(2, std::vector<float>{1, 1, 1, 1});
    EXPECT_TRUE(mixer.mix(4, out));
    EXPECT_EQ(out, (std::vector<float>{1.1f, 1.2f, 1.3f, 1.4f}));
}

TEST_F(AppAudioHelperStreamMixer, RunningDryPadsWithSilenceAndWaitsToPrimeAgain) {
    mixer.add_stream(1);
    mixer.push(1, std::vector<float>{1, 2, 3, 4});
    EXPECT_TRUE(mixer.mix(6, out));
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4, 0, 0}));
    mixer.push(1, std::vector<float>{5, 6});
    // Having run dry, the stream is held to the full depth again: two frames are not enough, and 7
    // and 8 bring it to four.
    EXPECT_FALSE(mixer.mix(2, out));
    mixer.push(1, std::vector<float>{7, 8});
    EXPECT_TRUE(mixer.mix(2, out));
    EXPECT_EQ(out, (std::vector<float>{5, 6}));
}

TEST_F(AppAudioHelperStreamMixer, StreamFarAheadIsTrimmedToTheNewestFrames) {
    mixer.add_stream(1);
    mixer.push(1, std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8});
    // Ten frames exceed the limit of eight. The queue falls back to the priming depth of four, not
    // to the limit, which would have left 3 as the oldest frame.
    mixer.push(1, std::vector<float>{9, 10});
    EXPECT_TRUE(mixer.mix(4, out));
    EXPECT_EQ(out, (std::vector<float>{7, 8, 9, 10}));
}

TEST_F(AppAudioHelperStreamMixer, RemovedStreamNoLongerContributes) {
    mixer.add_stream(1);
    mixer.push(1, std::vector<float>{1, 1, 1, 1});
    mixer.remove_stream(1);
    // A late push for a removed stream must be ignored and must not bring the stream back.
    mixer.push(1, std::vector<float>{1, 1, 1, 1});
    EXPECT_FALSE(mixer.mix(4, out));
    EXPECT_EQ(mixer.stream_count(), 0u);
}

TEST(AppAudioHelperStreamMixerFrames, PartialTrailingFrameIsIgnored) {
    StreamMixer stereo{2, 1, 4};
    stereo.add_stream(1);
    // Three samples are one stereo frame and a half; 0.9 has no partner, so the second frame mixed
    // is silence.
    stereo.push(1, std::vector<float>{0.5f, -0.5f, 0.9f});
    std::vector<float> out;
    EXPECT_TRUE(stereo.mix(2, out));
    EXPECT_EQ(out, (std::vector<float>{0.5f, -0.5f, 0, 0}));
}

// A stream whose clock runs 1% fast or slow against the output: a ramp goes
// in, and what comes out must stay a ramp with single-frame skips or repeats,
// never a jump from trimming or a hole from running dry.
struct DriftCase {
    const char* name;
    std::uint32_t pushed_per_mix;
    float allowed_step;  // 2 for a skipped frame, 0 for a repeated one
};

void PrintTo(const DriftCase& drift, std::ostream* out) { *out << drift.name; }

class AppAudioHelperStreamMixerDrift : public testing::TestWithParam<DriftCase> {};

TEST_P(AppAudioHelperStreamMixerDrift, KeepsTheQueueNearItsDepthWithoutAudibleJumps) {
    const DriftCase& drift = GetParam();
    constexpr std::uint32_t mixed_per_call = 100;
    // Left uncorrected, a surplus of one frame per mix would pass the limit of 2000 and be
    // trimmed, and a deficit of one would empty the 400 primed frames after about 400 mixes.
    StreamMixer mixer{1, 400, 2000};
    mixer.add_stream(1);
    float next = 1;
    auto push = [&](std::uint32_t frames) {
        std::vector<float> ramp(frames);
        // The ramp stays near 300000, where a float still holds every whole number exactly, so
        // steps can be compared with ==.
        for (float& value : ramp) value = next++;
        mixer.push(1, ramp);
    };
    push(400);
    std::vector<float> out;
    float last = 0;
    int corrections = 0;
    for (int call = 0; call < 3000; ++call) {
        push(drift.pushed_per_mix);
        ASSERT_TRUE(mixer.mix(mixed_per_call, out)) << "ran dry at mix " << call;
        for (const float value : out) {
            const float step = value - last;
            // Zero marks that no value has been seen yet; the ramp starts at 1, so it is not
            // mistaken for a sample.
            if (last != 0 && step != 1) {
                ASSERT_EQ(step, drift.allowed_step) << "at mix " << call;
                ++corrections;
            }
            last = value;
        }
    }
    // 3000 mixes at 1% drift: about 3000 frames to absorb.
    EXPECT_GT(corrections, 2500);
}

INSTANTIATE_TEST_SUITE_P(Clocks, AppAudioHelperStreamMixerDrift,
                         testing::Values(DriftCase{"SourceOnePercentFast", 101, 2},
                                         DriftCase{"SourceOnePercentSlow", 99, 0}));

}  // namespace
}  // namespace wrenhold::appaudio_helper
