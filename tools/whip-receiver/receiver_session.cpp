/*
 * Answers a WebRTC offer through webrtcbin and counts the media that then arrives. The constructor
 * starts a pipeline holding only webrtcbin, and answer() takes it through remote description,
 * created answer, local description and ICE gathering, in that order, blocking the caller at each
 * step. Each received stream then shows up as a new pad, for which a depayloading chain ending in
 * a fakesink is built and attached. The fakesink's handoff signal drives the counters, which are
 * atomic because GStreamer's threads write them while others may read.
 */
#include "receiver_session.hpp"

#include <agent.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <chrono>
#include <thread>

#include "report.hpp"

namespace wrenhold::whip_receiver {

namespace {

// A reply structure, an empty one for a promise answered without one, or
// null when it was not answered.
GstStructure* await(GstPromise* promise) {
    // Consumes the caller's reference to the promise. The reply belongs to the promise, so it is
    // copied before the unref that may destroy it.
    GstStructure* reply = nullptr;
    if (gst_promise_wait(promise) == GST_PROMISE_RESULT_REPLIED) {
        reply = gst_promise_get_reply(promise) ? gst_structure_copy(gst_promise_get_reply(promise))
                                               : gst_structure_new_empty("accepted");
    }
    gst_promise_unref(promise);
    return reply;
}

// Takes over the reply only when it returns true: an error reply is freed here, while on false the
// caller still has to free it.
bool failed(GstStructure* reply, std::string& error) {
    if (!reply) {
        error = "no reply from webrtcbin";
        return true;
    }
    if (gst_structure_has_field(reply, "error")) {
        GError* gerror = nullptr;
        gst_structure_get(reply, "error", G_TYPE_ERROR, &gerror, nullptr);
        error = gerror ? gerror->message : "unknown webrtcbin error";
        if (gerror) g_error_free(gerror);
        gst_structure_free(reply);
        return true;
    }
    return false;
}

}  // namespace

ReceiverSession::ReceiverSession(std::string local_address) {
    pipeline_ = gst_pipeline_new("receiver");
    webrtc_ = gst_element_factory_make("webrtcbin", "webrtc");
    g_object_set(webrtc_, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
    // The bin takes over the element's floating reference, so webrtc_ is a borrowed pointer that
    // lives as long as pipeline_.
    gst_bin_add(GST_BIN(pipeline_), webrtc_);
    GstWebRTCICE* ice = nullptr;
    g_object_get(webrtc_, "ice-agent", &ice, nullptr);
    NiceAgent* agent = nullptr;
    if (ice) g_object_get(ice, "agent", &agent, nullptr);
    if (agent) {
        NiceAddress address;
        nice_address_init(&address);
        // Giving the agent an explicit address keeps it from gathering on every interface it
        // finds. Text that does not parse as an IP address is skipped, which leaves the agent's
        // default gathering in place.
        if (nice_address_set_from_string(&address, local_address.c_str())) {
            nice_agent_add_local_address(agent, &address);
        }
        g_object_unref(agent);
    }
    if (ice) gst_object_unref(ice);
    g_signal_connect(webrtc_, "pad-added", G_CALLBACK(on_pad_added), this);
    gst_element_set_state(pipeline_, GST_STATE_PLAYING);
}

ReceiverSession::~ReceiverSession() {
    // Going to NULL stops the streaming threads, whose callbacks hold a raw pointer to this
    // session, before the counters are destroyed.
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(pipeline_);
}

std::optional<std::string> ReceiverSession::answer(const std::string& offer_sdp, std::string& error) {
    GstSDPMessage* sdp = nullptr;
    // Text that parses but has no m= section is refused too, since there would be nothing to
    // receive.
    if (gst_sdp_message_new_from_text(offer_sdp.c_str(), &sdp) != GST_SDP_OK || !sdp ||
        gst_sdp_message_medias_len(sdp) == 0) {
        if (sdp) gst_sdp_message_free(sdp);
        error = "the offer is not SDP with media";
        return std::nullopt;
    }
    // The description takes ownership of sdp, so freeing the description below frees both.
    auto* offer = gst_webrtc_session_description_new(GST_WEBRTC_SDP_TYPE_OFFER, sdp);
    GstPromise* promise = gst_promise_new();
    g_signal_emit_by_name(webrtc_, "set-remote-description", offer, promise);
    gst_webrtc_session_description_free(offer);
    GstStructure* reply = await(promise);
    if (failed(reply, error)) return std::nullopt;
    gst_structure_free(reply);

    promise = gst_promise_new();
    // An answer can only be created once the remote description is set, which is why the previous
    // reply is awaited first.
    g_signal_emit_by_name(webrtc_, "create-answer", nullptr, promise);
    reply = await(promise);
    if (failed(reply, error)) return std::nullopt;
    GstWebRTCSessionDescription* answer = nullptr;
    gst_structure_get(reply, "answer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &answer, nullptr);
    gst_structure_free(reply);
    if (!answer) {
        error = "webrtcbin made no answer";
        return std::nullopt;
    }
    promise = gst_promise_new();
    // Applying the local description is what starts ICE gathering.
    g_signal_emit_by_name(webrtc_, "set-local-description", answer, promise);
    gst_webrtc_session_description_free(answer);
    reply = await(promise);
    if (failed(reply, error)) return std::nullopt;
    gst_structure_free(reply);

    // The answer carries every candidate: the publisher does not trickle either.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    GstWebRTCICEGatheringState state = GST_WEBRTC_ICE_GATHERING_STATE_NEW;
    // Polls every 10 ms, so at most about 500 reads fit in the 5 seconds. The last state read
    // decides the outcome after the loop.
    while (std::chrono::steady_clock::now() < deadline) {
        g_object_get(webrtc_, "ice-gathering-state", &state, nullptr);
        if (state == GST_WEBRTC_ICE_GATHERING_STATE_COMPLETE) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (state != GST_WEBRTC_ICE_GATHERING_STATE_COMPLETE) {
        error = "ICE gathering did not complete";
        return std::nullopt;
    }
    GstWebRTCSessionDescription* local = nullptr;
    // Read back from webrtcbin instead of reusing `answer`, which was created before any
    // candidates were gathered.
    g_object_get(webrtc_, "local-description", &local, nullptr);
    if (!local) {
        error = "no local description";
        return std::nullopt;
    }
    gchar* text = gst_sdp_message_as_text(local->sdp);
    std::string out = text;
    g_free(text);
    gst_webrtc_session_description_free(local);
    return out;
}

void ReceiverSession::on_pad_added(GstElement*, GstPad* pad, ReceiverSession* self) {
    // Only source pads carry received media out of webrtcbin.
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC) return;
    GstCaps* caps = gst_pad_get_current_caps(pad);
    // A pad without negotiated caps yet can still say what it would produce.
    if (!caps) caps = gst_pad_query_caps(pad, nullptr);
    const GstStructure* structure = gst_caps_get_structure(caps, 0);
    const gchar* encoding = gst_structure_get_string(structure, "encoding-name");
    std::string name = encoding ? encoding : "";
    gst_caps_unref(caps);

    const char* description = nullptr;
    GCallback counter = nullptr;
    if (name == "H264") {
        description =
            "rtph264depay ! h264parse ! avdec_h264 ! fakesink name=count sync=false signal-handoffs=true";
        counter = G_CALLBACK(on_video_frame);
    } else if (name == "OPUS") {
        description = "rtpopusdepay ! fakesink name=count sync=false signal-handoffs=true";
        counter = G_CALLBACK(on_audio_packet);
    } else {
        // Other encodings are drained uncounted, because data pushed into an unlinked pad would
        // fail with a flow error.
        description = "fakesink sync=false";
    }
    report({{"event", "track"}, {"encoding", name}});
    GError* error = nullptr;
    // TRUE exposes the chain's unlinked input as a ghost pad, the "sink" pad fetched below.
    GstElement* chain = gst_parse_bin_from_description(description, TRUE, &error);
    if (!chain) {
        report({{"event", "error"}, {"message", error ? error->message : "no decoder"}});
        if (error) g_error_free(error);
        return;
    }
    if (counter) {
        GstElement* sink = gst_bin_get_by_name(GST_BIN(chain), "count");
        g_signal_connect(sink, "handoff", counter, self);
        gst_object_unref(sink);
    }
    gst_bin_add(GST_BIN(self->pipeline_), chain);
    // A new bin starts in the NULL state and must catch up with the running pipeline before it can
    // accept data.
    gst_element_sync_state_with_parent(chain);
    GstPad* sink_pad = gst_element_get_static_pad(chain, "sink");
    gst_pad_link(pad, sink_pad);
    gst_object_unref(sink_pad);
}

void ReceiverSession::on_video_frame(GstElement*, GstBuffer*, GstPad*, ReceiverSession* self) {
    // fetch_add returns the count before the increment: the first frame sees 0 and is reported,
    // the second sees 1 and is only counted.
    if (self->video_frames_.fetch_add(1) == 0) {
        report({{"event", "first-frame"}, {"at", wall_ms()}});
    }
}

void ReceiverSession::on_audio_packet(GstElement*, GstBuffer*, GstPad*, ReceiverSession* self) {
    self->audio_packets_.fetch_add(1);
}

}  // namespace wrenhold::whip_receiver
