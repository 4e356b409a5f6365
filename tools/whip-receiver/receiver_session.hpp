#pragma once

#include <gst/gst.h>

#include <atomic>
#include <optional>
#include <string>

namespace wrenhold::whip_receiver {

// One published stream: a webrtcbin that answers the offer and decodes what
// arrives, counting decoded video frames and Opus packets.
class ReceiverSession {
public:
    explicit ReceiverSession(std::string local_address);
    ~ReceiverSession();
    ReceiverSession(const ReceiverSession&) = delete;
    ReceiverSession& operator=(const ReceiverSession&) = delete;

    // The answer SDP, with every candidate in it, or nothing (the reason is
    // in `error`).
    std::optional<std::string> answer(const std::string& offer_sdp, std::string& error);

    std::uint64_t video_frames() const { return video_frames_; }
    std::uint64_t audio_packets() const { return audio_packets_; }

private:
    static void on_pad_added(GstElement* webrtc, GstPad* pad, ReceiverSession* self);
    static void on_video_frame(GstElement*, GstBuffer*, GstPad*, ReceiverSession* self);
    static void on_audio_packet(GstElement*, GstBuffer*, GstPad*, ReceiverSession* self);

    GstElement* pipeline_ = nullptr;
    GstElement* webrtc_ = nullptr;
    std::atomic<std::uint64_t> video_frames_{0};
    std::atomic<std::uint64_t> audio_packets_{0};
};

}  // namespace wrenhold::whip_receiver
