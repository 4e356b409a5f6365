/*
 * Moves audio from a PacketSource to a SampleOutput: wait, drain the waiting packets, convert each
 * into the shared sample buffer, write it out, release it. Each way out of the loop has its own
 * CaptureEnd value.
 */
#include "core/capture_loop.hpp"

namespace wrenhold::appaudio_helper {
namespace {

// A view, not a copy: it holds until the vector is next resized.
std::span<const std::byte> as_bytes(const std::vector<float>& samples) {
    return std::as_bytes(std::span<const float>(samples.data(), samples.size()));
}

}  // namespace

std::size_t sample_buffer_reserve(int sample_rate, int channels) {
    // The rate is divided first: 48000 Hz stereo gives 9600 x 2 = 19200 samples.
    return static_cast<std::size_t>(channels) * static_cast<std::size_t>(sample_rate / 5);
}

CaptureEnd run_capture_loop(PacketSource& source, SampleOutput& output, DiagnosticLog& log,
                            const std::atomic<bool>& stop, int output_channels, std::vector<float>& samples) {
    const SourceFormat format = source.format();
    while (!stop.load()) {
        const WaitOutcome waited = source.wait_for_packets(capture_wait_timeout);
        if (waited == WaitOutcome::failed) {
            log.line(source.wait_failure_line());
            return CaptureEnd::wait_failed;
        }
        // A stop raised during the wait ends the run before another packet is fetched. Once
        // draining has begun, the flag is not looked at until no packet is left.
        if (stop.load()) return CaptureEnd::stop_requested;
        if (waited == WaitOutcome::timed_out) continue;

        // Serves as a "more to come" mark; the frame count used below comes from the packet
        // itself.
        std::uint32_t pending = 0;
        if (const SourceCall size = source.next_packet_size(pending); !size.ok) {
            log.line(size.failure_line);
            return CaptureEnd::packet_size_failed;
        }
        // Drain every packet that is waiting before the next wait.
        while (pending > 0) {
            CapturedPacket packet;
            if (const SourceCall fetched = source.get_buffer(packet); !fetched.ok) {
                log.line(fetched.failure_line);
                return CaptureEnd::buffer_failed;
            }
            if (packet.silent || packet.data == nullptr || packet.frames == 0) {
                // Silence still goes out so that the reader's timeline keeps its pace.
                fill_silence(packet.frames, output_channels, samples);
            } else {
                convert_packet(packet.data, packet.frames, format, output_channels, samples);
            }
            // The result is kept until the packet has been released, so a failed write does not
            // leave the buffer held.
            const bool written = output.write_all(as_bytes(samples));
            source.release_buffer(packet.frames);
            if (!written) return CaptureEnd::write_failed;
            if (!source.next_packet_size(pending).ok) return CaptureEnd::packet_size_failed;
        }
    }
    return CaptureEnd::stop_requested;
}

}  // namespace wrenhold::appaudio_helper
