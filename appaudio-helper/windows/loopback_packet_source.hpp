#pragma once

#include <audioclient.h>
#include <windows.h>

#include "core/capture_loop.hpp"

namespace wrenhold::appaudio_helper {

// The event-driven capture client as a packet source. Borrows the client and
// the event; the caller owns them.
class LoopbackPacketSource final : public PacketSource {
public:
    LoopbackPacketSource(IAudioCaptureClient* capture, HANDLE packets_ready, const WAVEFORMATEX& format)
        : capture_(capture), packets_ready_(packets_ready), format_(format) {}

    WaitOutcome wait_for_packets(std::chrono::milliseconds timeout) override;
    std::string wait_failure_line() const override;
    SourceCall next_packet_size(std::uint32_t& frames) override;
    SourceCall get_buffer(CapturedPacket& packet) override;
    void release_buffer(std::uint32_t frames) override;
    SourceFormat format() const override;

private:
    IAudioCaptureClient* capture_;
    HANDLE packets_ready_;
    WAVEFORMATEX format_;
};

}  // namespace wrenhold::appaudio_helper
