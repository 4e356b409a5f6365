/*
 * Adapts a WASAPI capture client to the packet source that the capture loop reads. The loop waits
 * on the event, asks for the size of the next packet, gets the buffer and releases it. Failed size
 * and buffer calls come back as a ready-made log line with the HRESULT in hexadecimal.
 */
#include "windows/loopback_packet_source.hpp"

#include "core/diagnostic_log.hpp"

namespace wrenhold::appaudio_helper {

WaitOutcome LoopbackPacketSource::wait_for_packets(std::chrono::milliseconds timeout) {
    switch (WaitForSingleObject(packets_ready_, static_cast<DWORD>(timeout.count()))) {
        case WAIT_OBJECT_0:
            return WaitOutcome::ready;
        case WAIT_TIMEOUT:
            return WaitOutcome::timed_out;
        default:
            return WaitOutcome::failed;
    }
}

std::string LoopbackPacketSource::wait_failure_line() const { return "error: WaitForSingleObject failed"; }

SourceCall LoopbackPacketSource::next_packet_size(std::uint32_t& frames) {
    UINT32 pending = 0;
    const HRESULT result = capture_->GetNextPacketSize(&pending);
    if (FAILED(result)) {
        return SourceCall::failure(
            format_line("warn: GetNextPacketSize hr=0x%08X", static_cast<unsigned>(result)));
    }
    // Written only on success; zero is a valid answer and means that no packet is waiting.
    frames = pending;
    return SourceCall::success();
}

SourceCall LoopbackPacketSource::get_buffer(CapturedPacket& packet) {
    BYTE* data = nullptr;
    UINT32 frames = 0;
    DWORD flags = 0;
    const HRESULT result = capture_->GetBuffer(&data, &frames, &flags, nullptr, nullptr);
    if (FAILED(result)) {
        return SourceCall::failure(format_line("warn: GetBuffer hr=0x%08X", static_cast<unsigned>(result)));
    }
    // Points into the client's own buffer without copying, so it is valid only until
    // release_buffer.
    packet.data = data;
    packet.frames = frames;
    // With this flag set, the bytes behind data are to be treated as silence whatever they hold.
    packet.silent = (flags & AUDCLNT_BUFFERFLAGS_SILENT) != 0;
    return SourceCall::success();
}

// WASAPI expects the frame count that get_buffer reported, or zero to leave the packet unread.
void LoopbackPacketSource::release_buffer(std::uint32_t frames) { capture_->ReleaseBuffer(frames); }

SourceFormat LoopbackPacketSource::format() const {
    SourceFormat format;
    format.format_tag = format_.wFormatTag;
    format.channels = format_.nChannels;
    format.block_align = format_.nBlockAlign;
    return format;
}

}  // namespace wrenhold::appaudio_helper
