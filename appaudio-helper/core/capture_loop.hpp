#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/diagnostic_log.hpp"
#include "core/packet_converter.hpp"

namespace wrenhold::appaudio_helper {

// How long one wait for packets may last: bounds how late a stop is seen.
inline constexpr std::chrono::milliseconds capture_wait_timeout{150};

enum class WaitOutcome { ready, timed_out, failed };

// A call into the audio system: ok, or the line that describes its failure.
struct SourceCall {
    bool ok = true;
    std::string failure_line;
    static SourceCall success() { return {}; }
    static SourceCall failure(std::string line) { return {false, std::move(line)}; }
};

struct CapturedPacket {
    const std::uint8_t* data = nullptr;
    std::uint32_t frames = 0;
    bool silent = false;
};

// One capture stream, shaped like an event-driven shared-mode capture client:
// wait for a wake-up, then fetch and release packets until none is left.
class PacketSource {
public:
    virtual ~PacketSource() = default;
    virtual WaitOutcome wait_for_packets(std::chrono::milliseconds timeout) = 0;
    virtual std::string wait_failure_line() const = 0;
    virtual SourceCall next_packet_size(std::uint32_t& frames) = 0;
    virtual SourceCall get_buffer(CapturedPacket& packet) = 0;
    virtual void release_buffer(std::uint32_t frames) = 0;
    virtual SourceFormat format() const = 0;
};

// Where the samples go: all bytes or failure (a reader that went away).
class SampleOutput {
public:
    virtual ~SampleOutput() = default;
    virtual bool write_all(std::span<const std::byte> bytes) = 0;
};

enum class CaptureEnd { stop_requested, wait_failed, packet_size_failed, buffer_failed, write_failed };

// Runs until the stop flag, a failed wait, packet query or fetch, or a failed
// write. `samples` is the run's one sample buffer, reserved by the caller.
CaptureEnd run_capture_loop(PacketSource& source, SampleOutput& output, DiagnosticLog& log,
                            const std::atomic<bool>& stop, int output_channels, std::vector<float>& samples);

// channels x (rate / 5) samples: 200 ms of output.
std::size_t sample_buffer_reserve(int sample_rate, int channels);

}  // namespace wrenhold::appaudio_helper
