/*
 * Holds one ring buffer per stream and sums the primed ones into a block whose size the caller
 * picks. push() appends at the tail and decides when a queue is primed; mix() takes from the head,
 * corrects slow drift and unprimes a queue that runs short. One mutex guards the map and the
 * queues, so both threads may call in freely. Sizes inside are counted in samples, kept at whole
 * frames so that channels stay aligned.
 */
#include "linux/stream_mixer.hpp"

#include <algorithm>

namespace wrenhold::appaudio_helper {
namespace {

// Smoothing of the queue depth: with a mix every 10 ms this follows about a
// second of history, long enough that delivery jitter does not trigger it.
constexpr double depth_smoothing = 0.01;

}  // namespace

// The limit is raised to at least twice the priming depth: with 2 channels, prime 480 and limit
// 600, the ring holds 960 x 2 = 1920 samples. channels_ must stay declared first, since the other
// two are computed from it.
StreamMixer::StreamMixer(int channels, std::uint32_t prime_frames, std::uint32_t limit_frames)
    : channels_(static_cast<std::size_t>(channels)),
      prime_samples_(static_cast<std::size_t>(prime_frames) * channels_),
      limit_samples_(static_cast<std::size_t>(std::max(limit_frames, prime_frames * 2)) * channels_) {}

void StreamMixer::add_stream(std::uint32_t id) {
    std::lock_guard lock(mutex_);
    auto [entry, inserted] = queues_.try_emplace(id);
    // An id that is already present keeps its queue and contents. The ring gets its full size
    // here, and push() and mix() wrap around inside it.
    if (inserted) entry->second.ring.assign(limit_samples_, 0.0f);
}

void StreamMixer::remove_stream(std::uint32_t id) {
    std::lock_guard lock(mutex_);
    queues_.erase(id);
}

bool StreamMixer::has_stream(std::uint32_t id) const {
    std::lock_guard lock(mutex_);
    return queues_.contains(id);
}

std::size_t StreamMixer::stream_count() const {
    std::lock_guard lock(mutex_);
    return queues_.size();
}

void StreamMixer::drop_oldest(Queue& queue, std::size_t samples) const {
    samples = std::min(samples, queue.size);
    queue.head = (queue.head + samples) % limit_samples_;
    queue.size -= samples;
}

void StreamMixer::push(std::uint32_t id, std::span<const float> samples) {
    std::lock_guard lock(mutex_);
    const auto found = queues_.find(id);
    if (found == queues_.end()) return;
    Queue& queue = found->second;
    std::size_t count = samples.size() - samples.size() % channels_;
    if (count > limit_samples_) {
        // A push larger than the ring keeps its newest part. Both counts are multiples of the
        // channel count, so the cut falls on a frame boundary.
        samples = samples.subspan(count - limit_samples_);
        count = limit_samples_;
    }
    if (queue.size + count > limit_samples_) {
        // Running ahead of the output: fall back to the priming depth rather
        // than trimming a few frames on every push.
        const std::size_t keep = std::min(queue.size, prime_samples_ > count ? prime_samples_ - count : 0);
        drop_oldest(queue, queue.size - keep);
    }
    std::size_t tail = (queue.head + queue.size) % limit_samples_;
    for (std::size_t index = 0; index < count; ++index) {
        queue.ring[tail] = samples[index];
        tail = tail + 1 == limit_samples_ ? 0 : tail + 1;
    }
    queue.size += count;
    if (!queue.primed && queue.size >= prime_samples_) {
        queue.primed = true;
        // Starting the average at the target keeps drift correction idle until real history has
        // built up.
        queue.average_depth = static_cast<double>(prime_samples_);
    }
}

void StreamMixer::add_oldest(Queue& queue, std::size_t samples, bool stretch, std::vector<float>& out) const {
    const std::size_t read = stretch ? samples - channels_ : samples;
    std::size_t at = queue.head;
    for (std::size_t index = 0; index < read; ++index) {
        out[index] += queue.ring[at];
        at = at + 1 == limit_samples_ ? 0 : at + 1;
    }
    if (stretch) {
        for (std::size_t index = read; index < samples; ++index) out[index] += out[index - channels_];
    }
    drop_oldest(queue, read);
}

bool StreamMixer::mix(std::uint32_t frames, std::vector<float>& out) {
    const std::size_t wanted = static_cast<std::size_t>(frames) * channels_;
    out.resize(wanted);
    std::fill(out.begin(), out.end(), 0.0f);
    bool contributed = false;
    const auto target = static_cast<double>(prime_samples_);
    std::lock_guard lock(mutex_);
    for (auto& [id, queue] : queues_) {
        if (!queue.primed) continue;
        bool stretch = false;
        // The extra frame must be there on top of the full request, so that skipping it cannot
        // cause a shortfall.
        if (queue.size >= wanted + channels_ && queue.average_depth > target * 1.5) {
            drop_oldest(queue, channels_);  // running fast: skip one frame
        } else if (wanted > channels_ && queue.size >= wanted && queue.average_depth < target * 0.5) {
            stretch = true;  // running slow: repeat one frame
        }
        const std::size_t available = std::min(wanted, queue.size);
        add_oldest(queue, available, stretch && available == wanted, out);
        contributed = contributed || available > 0;
        // Each mix moves the average by 1% of the gap: from 960, with 1960 samples left, it
        // becomes 970.
        queue.average_depth += depth_smoothing * (static_cast<double>(queue.size) - queue.average_depth);
        // Ran dry: wait for a full priming depth again instead of stuttering.
        if (available < wanted) queue.primed = false;
    }
    return contributed;
}

}  // namespace wrenhold::appaudio_helper
