#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/capture_loop.hpp"
#include "linux/stream_mixer.hpp"

namespace wrenhold::appaudio_helper {

// Presents the mixer as a packet source that runs at the output rate on the
// monotonic clock: one packet per 10 ms tick, silence when nothing plays, so
// the reader's timeline advances like a loopback stream does.
class ClockedMixSource final : public PacketSource {
public:
    using Clock = std::chrono::steady_clock;
    // Returns the failure text once the audio server is gone, else empty.
    using HealthCheck = std::function<std::string()>;

    ClockedMixSource(StreamMixer& mixer, int sample_rate, int channels, HealthCheck health);

    // Starts the timeline; frames become due from now on.
    void start();

    WaitOutcome wait_for_packets(std::chrono::milliseconds timeout) override;
    std::string wait_failure_line() const override;
    SourceCall next_packet_size(std::uint32_t& frames) override;
    SourceCall get_buffer(CapturedPacket& packet) override;
    void release_buffer(std::uint32_t frames) override;
    SourceFormat format() const override;

private:
    std::uint64_t frames_due(Clock::time_point now) const;
    Clock::time_point time_of_frame(std::uint64_t frame) const;

    StreamMixer& mixer_;
    const int sample_rate_;
    const int channels_;
    const std::uint32_t tick_frames_;
    const std::uint32_t packet_limit_frames_;
    HealthCheck health_;
    std::string failure_;
    Clock::time_point started_{};
    std::uint64_t frames_emitted_ = 0;
    std::vector<float> mixed_;
};

}  // namespace wrenhold::appaudio_helper
