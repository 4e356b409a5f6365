/*
 * Turns the mixer into a packet source paced by the clock instead of by arriving audio. start
 * fixes the time origin, and the frames due are always the elapsed time in frames minus
 * frames_emitted_. wait_for_packets sleeps until a tick is due, get_buffer mixes that many frames,
 * and release_buffer advances the count, so a packet that is not released stays due.
 */
#include "linux/clocked_mix_source.hpp"

#include <time.h>

#include <algorithm>
#include <cerrno>

namespace wrenhold::appaudio_helper {
namespace {

// Falling this far behind means the process was stopped or the machine slept:
// skip ahead instead of bursting seconds of stale silence.
constexpr std::chrono::seconds resync_after{2};

void sleep_until(std::chrono::steady_clock::time_point deadline) {
    const auto since_epoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch());
    timespec when{};
    // The nanosecond part must stay below one second, so 1,500,000,000 ns becomes 1 s and
    // 500,000,000 ns.
    when.tv_sec = static_cast<time_t>(since_epoch.count() / 1'000'000'000);
    when.tv_nsec = static_cast<long>(since_epoch.count() % 1'000'000'000);
    // steady_clock is CLOCK_MONOTONIC with libstdc++. A signal cuts the sleep
    // short (EINTR), which is what lets a stop be seen at once.
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, nullptr);
}

}  // namespace

// At 48000 Hz a tick is 480 frames and a packet at most 9600. The lower bound of 1 keeps the tick
// usable as a divisor at rates under 100 Hz.
ClockedMixSource::ClockedMixSource(StreamMixer& mixer, int sample_rate, int channels, HealthCheck health)
    : mixer_(mixer),
      sample_rate_(sample_rate),
      channels_(channels),
      tick_frames_(static_cast<std::uint32_t>(std::max(sample_rate / 100, 1))),
      packet_limit_frames_(static_cast<std::uint32_t>(std::max(sample_rate / 5, 1))),
      health_(std::move(health)) {
    mixed_.reserve(static_cast<std::size_t>(packet_limit_frames_) * static_cast<std::size_t>(channels_));
}

void ClockedMixSource::start() {
    started_ = Clock::now();
    frames_emitted_ = 0;
}

std::uint64_t ClockedMixSource::frames_due(Clock::time_point now) const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - started_).count();
    if (elapsed <= 0) return 0;
    // Counting from the start each time keeps rounding from adding up: 12,345 us at 48000 Hz gives
    // 592 frames, so 112 are due after 480 were emitted.
    const auto total =
        static_cast<std::uint64_t>(elapsed) * static_cast<std::uint64_t>(sample_rate_) / 1'000'000u;
    return total > frames_emitted_ ? total - frames_emitted_ : 0;
}

ClockedMixSource::Clock::time_point ClockedMixSource::time_of_frame(std::uint64_t frame) const {
    const auto micros = frame * 1'000'000u / static_cast<std::uint64_t>(sample_rate_);
    return started_ + std::chrono::microseconds(static_cast<std::int64_t>(micros));
}

WaitOutcome ClockedMixSource::wait_for_packets(std::chrono::milliseconds timeout) {
    failure_ = health_ ? health_() : std::string();
    if (!failure_.empty()) return WaitOutcome::failed;
    const Clock::time_point now = Clock::now();
    if (frames_due(now) >= tick_frames_) return WaitOutcome::ready;
    const Clock::time_point deadline = std::min(time_of_frame(frames_emitted_ + tick_frames_), now + timeout);
    sleep_until(deadline);
    // Counted again because a signal can end the sleep early.
    return frames_due(Clock::now()) >= tick_frames_ ? WaitOutcome::ready : WaitOutcome::timed_out;
}

std::string ClockedMixSource::wait_failure_line() const { return "error: " + failure_; }

SourceCall ClockedMixSource::next_packet_size(std::uint32_t& frames) {
    std::uint64_t due = frames_due(Clock::now());
    if (due > static_cast<std::uint64_t>(sample_rate_) * resync_after.count()) {
        // Skipped frames count as emitted: with 480,000 due and a tick of 480, the count moves on
        // by 479,520 and one tick remains.
        frames_emitted_ += due - tick_frames_;
        due = tick_frames_;
    }
    // Whole ticks only, at most 200 ms, so the caller's reserved buffer always fits.
    due -= due % tick_frames_;
    frames = static_cast<std::uint32_t>(std::min<std::uint64_t>(due, packet_limit_frames_));
    return SourceCall::success();
}

SourceCall ClockedMixSource::get_buffer(CapturedPacket& packet) {
    std::uint32_t frames = 0;
    next_packet_size(frames);
    const bool audible = mixer_.mix(frames, mixed_);
    // The packet points into mixed_, so it holds only until the next get_buffer call. Its size is
    // computed afresh here and may exceed what an earlier next_packet_size reported.
    packet.data = reinterpret_cast<const std::uint8_t*>(mixed_.data());
    packet.frames = frames;
    packet.silent = !audible;
    return SourceCall::success();
}

void ClockedMixSource::release_buffer(std::uint32_t frames) { frames_emitted_ += frames; }

SourceFormat ClockedMixSource::format() const {
    SourceFormat format;
    format.format_tag = format_tag_ieee_float;
    format.channels = static_cast<std::uint16_t>(channels_);
    format.block_align = static_cast<std::uint16_t>(channels_ * 4);
    return format;
}

}  // namespace wrenhold::appaudio_helper
