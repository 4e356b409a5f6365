#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <vector>

namespace wrenhold::appaudio_helper {

// Sums several record streams that deliver in their own rhythm into one
// output paced by the caller. Each stream keeps a small queue: it joins the
// mix once it holds `prime_frames` (jitter cover) and falls back to waiting
// after running dry. A stream whose clock runs a little fast or slow against
// the output shows as a queue whose average depth wanders off the priming
// depth; one frame per mix is then dropped or repeated until it comes back,
// which no one hears. Past `limit_frames` the oldest frames are dropped.
// push() comes from the audio thread, mix() from the capture thread.
class StreamMixer {
public:
    StreamMixer(int channels, std::uint32_t prime_frames, std::uint32_t limit_frames);

    void add_stream(std::uint32_t id);
    void remove_stream(std::uint32_t id);
    bool has_stream(std::uint32_t id) const;
    std::size_t stream_count() const;

    // Interleaved samples in the output layout; a trailing partial frame is ignored.
    void push(std::uint32_t id, std::span<const float> samples);

    // Resizes `out` to frames x channels and fills it with the sum of every
    // primed stream. Returns false when no stream contributed (pure silence).
    bool mix(std::uint32_t frames, std::vector<float>& out);

private:
    struct Queue {
        std::vector<float> ring;  // capacity limit_frames x channels
        std::size_t head = 0;     // index of the oldest sample
        std::size_t size = 0;     // samples held
        bool primed = false;
        double average_depth = 0;  // samples left after a mix, smoothed over about a second
    };

    void drop_oldest(Queue& queue, std::size_t samples) const;
    // Adds `samples` queued samples onto `out`, or one frame fewer with the
    // last frame repeated when `stretch` is set.
    void add_oldest(Queue& queue, std::size_t samples, bool stretch, std::vector<float>& out) const;

    const std::size_t channels_;
    const std::size_t prime_samples_;
    const std::size_t limit_samples_;
    mutable std::mutex mutex_;
    std::map<std::uint32_t, Queue> queues_;
};

}  // namespace wrenhold::appaudio_helper
