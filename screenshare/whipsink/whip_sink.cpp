#include "whip_sink.hpp"

#include <agent.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "whip_exchange.hpp"

GST_DEBUG_CATEGORY_STATIC(whip_sink_debug);
#define GST_CAT_DEFAULT whip_sink_debug

namespace {

using Clock = std::chrono::steady_clock;
using wrenhold::whip::Answer;
using wrenhold::whip::CancelAfter;
using wrenhold::whip::ExchangeResult;
using wrenhold::whip::WhipHttp;

// Where the endpoint comes from when the property is not set: the launcher's
// environment, which other users cannot read, unlike its command line.
constexpr const char* kEndpointVariable = "WRENHOLD_WHIP_ENDPOINT";
// The only local address ICE may use, when set. libnice leaves loopback out
// unless told, so publishing to a receiver on 127.0.0.1 needs it.
constexpr const char* kLocalAddressVariable = "WRENHOLD_WHIP_ICE_LOCAL_ADDRESS";

constexpr guint kDefaultTimeout = 15;
// How long a teardown may spend on the DELETE: a stop must not hang on a
// server that went away.
constexpr auto kDeleteBound = std::chrono::milliseconds(1500);
// How long a published connection may stay disconnected before the share
// counts as lost: ICE reports a short network hiccup as disconnected and
// recovers by itself when packets flow again.
constexpr auto kDisconnectedGrace = std::chrono::seconds(4);
// A receiver that went away without a word (killed, unplugged) leaves ICE
// connected for half a minute or more: libnice notices only through its rare
// keepalives. Its receiver reports stop at once, though, and they come at
// least every few seconds (RTCP's interval is 5 s on average, randomised): a
// receiver that has reported and then stays silent this long is gone.
constexpr auto kReportSilenceGrace = std::chrono::seconds(12);

enum {
    PROP_0,
    PROP_WHIP_ENDPOINT,
    PROP_USE_LINK_HEADERS,
    PROP_TIMEOUT,
    PROP_AUTH_TOKEN,
    PROP_ICE_LOCAL_ADDRESS,
};

GstStaticPadTemplate sink_template =
    GST_STATIC_PAD_TEMPLATE("sink_%u", GST_PAD_SINK, GST_PAD_REQUEST, GST_STATIC_CAPS("application/x-rtp"));

// What the signalling thread and the streaming threads share.
struct Session {
    std::mutex mutex;
    std::condition_variable wake;
    int pads = 0;
    int pads_flowing = 0;
    int pads_ended = 0;
    bool stopping = false;
    bool gathered = false;
    // Media passes only once the connection is up; until then a buffer
    // would block its streaming thread inside webrtcbin, and with it the
    // end of stream that a stop sends.
    bool connected = false;
    GstWebRTCICEConnectionState ice = GST_WEBRTC_ICE_CONNECTION_STATE_NEW;
    // When the connection last went from up to disconnected, while it stays so.
    std::optional<Clock::time_point> disconnected_since;
    // When the receiver last sent RTCP (its reports come every few seconds
    // while it is there); unset until the first report.
    std::optional<Clock::time_point> last_report;
    std::string resource;
    bool eos_posted = false;
    GCancellable* cancellable = nullptr;
    // Whether a signalling thread was started and not yet stopped: the
    // streaming threads read this, never `worker` itself, which only the
    // state-change thread touches.
    bool worker_started = false;
    std::thread worker;

    bool all_ended() const { return pads > 0 && pads_ended == pads; }
};

}  // namespace

struct _WrenholdWhipSink {
    GstBin parent;
    gchar* endpoint;
    gboolean use_link_headers;
    guint timeout;
    gchar* auth_token;
    gchar* ice_local_address;
    GstElement* webrtc;
    Session* session;
};

G_DEFINE_TYPE(WrenholdWhipSink, wrenhold_whip_sink, GST_TYPE_BIN)

namespace {

std::string property_or_environment(const gchar* value, const char* variable) {
    if (value && *value) return value;
    const char* from_environment = std::getenv(variable);
    return from_environment ? from_environment : "";
}

void post_failure(WrenholdWhipSink* self, const std::string& text) {
    GST_ELEMENT_ERROR(self, RESOURCE, FAILED, ("%s", text.c_str()), (nullptr));
}

void post_eos_once(WrenholdWhipSink* self) {
    Session& s = *self->session;
    {
        std::lock_guard lock(s.mutex);
        if (s.eos_posted) return;
        s.eos_posted = true;
    }
    GST_INFO_OBJECT(self, "every stream ended; posting EOS");
    gst_element_post_message(GST_ELEMENT(self), gst_message_new_eos(GST_OBJECT(self)));
}

// A webrtcbin promise's outcome: whether it was answered, and its reply
// structure (none for a description that was simply accepted).
struct PromiseReply {
    bool replied = false;
    GstStructure* reply = nullptr;
    ~PromiseReply() {
        if (reply) gst_structure_free(reply);
    }
};

void await_promise(GstPromise* promise, PromiseReply& out) {
    out.replied = gst_promise_wait(promise) == GST_PROMISE_RESULT_REPLIED;
    const GstStructure* reply = out.replied ? gst_promise_get_reply(promise) : nullptr;
    out.reply = reply ? gst_structure_copy(reply) : nullptr;
    gst_promise_unref(promise);
}

// Empty when the promise was answered without an error.
std::string promise_error(const PromiseReply& out) {
    if (!out.replied) return "no reply";
    if (!out.reply || !gst_structure_has_field(out.reply, "error")) return "";
    GError* error = nullptr;
    gst_structure_get(out.reply, "error", G_TYPE_ERROR, &error, nullptr);
    std::string text = error ? error->message : "unknown";
    if (error) g_error_free(error);
    return text;
}

void restrict_ice_to(WrenholdWhipSink* self, const std::string& address) {
    GstWebRTCICE* ice = nullptr;
    g_object_get(self->webrtc, "ice-agent", &ice, nullptr);
    if (!ice) return;
    NiceAgent* agent = nullptr;
    g_object_get(ice, "agent", &agent, nullptr);
    if (agent) {
        NiceAddress nice_address;
        nice_address_init(&nice_address);
        if (nice_address_set_from_string(&nice_address, address.c_str())) {
            nice_agent_add_local_address(agent, &nice_address);
            GST_INFO_OBJECT(self, "ICE restricted to %s", address.c_str());
        } else {
            GST_WARNING_OBJECT(self, "ignoring unusable ICE local address %s", address.c_str());
        }
        g_object_unref(agent);
    }
    gst_object_unref(ice);
}

void apply_ice_servers(WrenholdWhipSink* self, const Answer& answer) {
    for (const auto& server : answer.ice_servers) {
        const auto uri = wrenhold::whip::webrtcbin_server_uri(server);
        if (uri.empty()) continue;
        if (wrenhold::whip::is_turn(server)) {
            gboolean added = FALSE;
            g_signal_emit_by_name(self->webrtc, "add-turn-server", uri.c_str(), &added);
        } else {
            g_object_set(self->webrtc, "stun-server", uri.c_str(), nullptr);
        }
    }
}

// Waits until `ready` holds, the element stops or ends, or the deadline
// passes. True only when `ready` holds.
template <class Ready>
bool wait_for(Session& s, Clock::time_point deadline, Ready ready) {
    std::unique_lock lock(s.mutex);
    s.wake.wait_until(lock, deadline, [&] { return ready() || s.stopping || s.all_ended(); });
    return ready();
}

bool interrupted(Session& s) {
    std::lock_guard lock(s.mutex);
    return s.stopping || s.all_ended();
}

std::string local_offer(WrenholdWhipSink* self) {
    GstWebRTCSessionDescription* description = nullptr;
    g_object_get(self->webrtc, "local-description", &description, nullptr);
    if (!description) return "";
    gchar* text = gst_sdp_message_as_text(description->sdp);
    std::string sdp = text ? text : "";
    g_free(text);
    gst_webrtc_session_description_free(description);
    return sdp;
}

void request_key_frames(WrenholdWhipSink* self);

// The whole exchange, under one deadline: offer, gathering, POST, answer and
// ICE connection. Returns the failure text, or empty on success or stop.
std::string publish(WrenholdWhipSink* self, WhipHttp& http, Clock::time_point deadline) {
    Session& s = *self->session;
    const auto timed_out = [&] {
        return "WHIP exchange timeout: no connection after " + std::to_string(self->timeout) + " s";
    };
    if (!wait_for(s, deadline, [&] { return s.pads > 0 && s.pads_flowing == s.pads; })) {
        return interrupted(s) ? "" : timed_out();
    }

    GST_INFO_OBJECT(self, "every stream has data; creating the offer");
    GstWebRTCSessionDescription* offer = nullptr;
    {
        PromiseReply created;
        GstPromise* promise = gst_promise_new();
        g_signal_emit_by_name(self->webrtc, "create-offer", nullptr, promise);
        await_promise(promise, created);
        if (created.reply) {
            gst_structure_get(created.reply, "offer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &offer, nullptr);
        }
        if (!offer) {
            auto why = promise_error(created);
            return "could not create the WebRTC offer: " + (why.empty() ? std::string("no offer") : why);
        }
    }
    {
        PromiseReply set;
        GstPromise* promise = gst_promise_new();
        g_signal_emit_by_name(self->webrtc, "set-local-description", offer, promise);
        gst_webrtc_session_description_free(offer);
        await_promise(promise, set);
        if (auto problem = promise_error(set); !problem.empty()) {
            return "could not set the WebRTC offer: " + problem;
        }
    }

    GST_INFO_OBJECT(self, "offer set; gathering candidates");
    // No trickle: the offer goes out with every candidate in it.
    if (!wait_for(s, deadline, [&] { return s.gathered; })) {
        return interrupted(s) ? "" : timed_out();
    }
    const std::string sdp = local_offer(self);
    GST_INFO_OBJECT(self, "sending the offer (%zu bytes)", sdp.size());

    ExchangeResult result;
    bool deadline_hit = false;
    {
        CancelAfter watchdog(s.cancellable, deadline);
        result = http.post_offer(sdp, self->use_link_headers, s.cancellable);
        deadline_hit = watchdog.fired();
    }
    if (!result.answer) {
        if (!result.refused_resource_url.empty()) {
            std::lock_guard lock(s.mutex);
            s.resource = result.refused_resource_url;
        }
        if (deadline_hit) return timed_out();
        return result.cancelled ? "" : result.failure;
    }

    GstSDPMessage* answer_sdp = nullptr;
    gst_sdp_message_new_from_text(result.answer->sdp.c_str(), &answer_sdp);
    const bool usable = answer_sdp && gst_sdp_message_medias_len(answer_sdp) > 0 &&
                        gst_sdp_message_get_version(answer_sdp) != nullptr;
    if (!usable) {
        if (answer_sdp) gst_sdp_message_free(answer_sdp);
        // The resource exists even though its answer is useless.
        std::lock_guard lock(s.mutex);
        s.resource = result.answer->resource_url;
        return "the WHIP endpoint answered with an invalid SDP answer";
    }
    {
        std::lock_guard lock(s.mutex);
        s.resource = result.answer->resource_url;
    }
    GST_INFO_OBJECT(self, "WHIP resource created (201 Created)");
    // Launchers print it: the shell's status reader shows this step to the page.
    gst_element_post_message(
        GST_ELEMENT(self),
        gst_message_new_element(GST_OBJECT(self), gst_structure_new_empty("whip-resource-created")));
    apply_ice_servers(self, *result.answer);
    GstWebRTCSessionDescription* answer =
        gst_webrtc_session_description_new(GST_WEBRTC_SDP_TYPE_ANSWER, answer_sdp);
    {
        PromiseReply set;
        GstPromise* promise = gst_promise_new();
        g_signal_emit_by_name(self->webrtc, "set-remote-description", answer, promise);
        gst_webrtc_session_description_free(answer);
        await_promise(promise, set);
        if (auto problem = promise_error(set); !problem.empty()) {
            return "the WHIP endpoint answered with an unusable SDP answer: " + problem;
        }
    }

    const auto settled = [&] {
        return s.ice == GST_WEBRTC_ICE_CONNECTION_STATE_CONNECTED ||
               s.ice == GST_WEBRTC_ICE_CONNECTION_STATE_COMPLETED ||
               s.ice == GST_WEBRTC_ICE_CONNECTION_STATE_FAILED;
    };
    if (!wait_for(s, deadline, settled)) {
        return interrupted(s) ? "" : timed_out();
    }
    {
        std::lock_guard lock(s.mutex);
        if (s.ice == GST_WEBRTC_ICE_CONNECTION_STATE_FAILED) return "ICE connection failed";
        s.connected = true;
    }
    GST_INFO_OBJECT(self, "connected; media flows");
    request_key_frames(self);
    return "";
}

void delete_resource(WrenholdWhipSink* self, WhipHttp& http) {
    Session& s = *self->session;
    std::string resource;
    {
        std::lock_guard lock(s.mutex);
        resource.swap(s.resource);
    }
    if (resource.empty()) return;
    const bool deleted = http.delete_resource(resource, kDeleteBound);
    if (deleted) {
        GST_INFO_OBJECT(self, "WHIP resource deleted");
    } else {
        GST_WARNING_OBJECT(self, "the WHIP resource could not be deleted");
    }
}

// While media flows: waits for a stop, the end of every stream, or the loss of
// the connection, which is the only outcome it reports (as the failure text).
// A receiver that went away ends the share instead of leaving it looking live.
std::string wait_for_end_or_loss(Session& s) {
    std::unique_lock lock(s.mutex);
    while (true) {
        if (s.stopping || s.all_ended()) return "";
        if (s.ice == GST_WEBRTC_ICE_CONNECTION_STATE_FAILED) return "connection lost: ICE connection failed";
        const auto now = Clock::now();
        auto next_check = now + kReportSilenceGrace;
        if (s.disconnected_since) {
            const auto give_up_at = *s.disconnected_since + kDisconnectedGrace;
            if (now >= give_up_at) return "connection lost: ICE disconnected";
            next_check = std::min(next_check, give_up_at);
        }
        if (s.last_report) {
            const auto give_up_at = *s.last_report + kReportSilenceGrace;
            if (now >= give_up_at) return "connection lost: the receiver stopped reporting";
            next_check = std::min(next_check, give_up_at);
        }
        s.wake.wait_until(lock, next_check);
    }
}

void run_session(WrenholdWhipSink* self, std::string endpoint, std::string token) {
    Session& s = *self->session;
    WhipHttp http(std::move(endpoint), std::move(token));
    const auto deadline = Clock::now() + std::chrono::seconds(self->timeout);
    std::string failure = http.endpoint_problem();
    if (failure.empty()) failure = publish(self, http, deadline);
    if (!failure.empty()) {
        GST_WARNING_OBJECT(self, "%s", failure.c_str());
        delete_resource(self, http);
        post_failure(self, failure);
        return;
    }
    if (auto lost = wait_for_end_or_loss(s); !lost.empty()) {
        GST_WARNING_OBJECT(self, "%s", lost.c_str());
        delete_resource(self, http);
        post_failure(self, lost);
        return;
    }
    delete_resource(self, http);
    bool ended = false;
    {
        std::lock_guard lock(s.mutex);
        ended = s.all_ended();
    }
    if (ended) post_eos_once(self);
}

// Stops the signalling thread, if one runs, and waits for it to end.
void stop_session(WrenholdWhipSink* self) {
    Session& s = *self->session;
    std::thread worker;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        s.worker_started = false;
        if (s.cancellable) g_cancellable_cancel(s.cancellable);
        worker = std::move(s.worker);
    }
    s.wake.notify_all();
    if (worker.joinable()) worker.join();
}

void start_session(WrenholdWhipSink* self) {
    // A start without the stop in between (a state change that failed half
    // way) must not overwrite a thread that still runs.
    stop_session(self);
    Session& s = *self->session;
    std::lock_guard lock(s.mutex);
    s.stopping = false;
    s.gathered = false;
    s.connected = false;
    s.pads_flowing = 0;
    s.pads_ended = 0;
    s.eos_posted = false;
    s.ice = GST_WEBRTC_ICE_CONNECTION_STATE_NEW;
    s.disconnected_since.reset();
    s.last_report.reset();
    s.resource.clear();
    if (s.cancellable) g_object_unref(s.cancellable);
    s.cancellable = g_cancellable_new();
    s.worker_started = true;
    s.worker = std::thread(run_session, self, property_or_environment(self->endpoint, kEndpointVariable),
                           self->auth_token ? std::string(self->auth_token) : std::string());
}

void on_gathering_state(GstElement* webrtc, GParamSpec*, WrenholdWhipSink* self) {
    GstWebRTCICEGatheringState state;
    g_object_get(webrtc, "ice-gathering-state", &state, nullptr);
    if (state != GST_WEBRTC_ICE_GATHERING_STATE_COMPLETE) return;
    {
        std::lock_guard lock(self->session->mutex);
        self->session->gathered = true;
    }
    self->session->wake.notify_all();
}

void on_connection_state(GstElement* webrtc, GParamSpec*, WrenholdWhipSink* self) {
    GstWebRTCICEConnectionState state;
    g_object_get(webrtc, "ice-connection-state", &state, nullptr);
    GST_INFO_OBJECT(self, "ICE connection state %d", state);
    {
        std::lock_guard lock(self->session->mutex);
        Session& s = *self->session;
        s.ice = state;
        if (state == GST_WEBRTC_ICE_CONNECTION_STATE_DISCONNECTED) {
            if (!s.disconnected_since) s.disconnected_since = Clock::now();
        } else {
            s.disconnected_since.reset();
        }
    }
    self->session->wake.notify_all();
}

// Any RTCP from a source of the receiver: it is still there.
void on_report(GstElement*, guint, guint, WrenholdWhipSink* self) {
    std::lock_guard lock(self->session->mutex);
    if (self->session->connected) self->session->last_report = Clock::now();
    GST_LOG_OBJECT(self, "receiver report");
}

GstPadProbeReturn on_data(GstPad* pad, GstPadProbeInfo*, gpointer user_data) {
    auto* self = WRENHOLD_WHIP_SINK(user_data);
    Session& s = *self->session;
    if (!g_object_get_data(G_OBJECT(pad), "whip-flowing")) {
        g_object_set_data(G_OBJECT(pad), "whip-flowing", GINT_TO_POINTER(1));
        {
            std::lock_guard lock(s.mutex);
            ++s.pads_flowing;
        }
        s.wake.notify_all();
    }
    std::lock_guard lock(s.mutex);
    return s.connected ? GST_PAD_PROBE_OK : GST_PAD_PROBE_DROP;
}

// Frames dropped before the connection leave the receiver waiting for the
// next key frame; ask the encoders for one now.
void request_key_frames(WrenholdWhipSink* self) {
    GstIterator* pads = gst_element_iterate_sink_pads(GST_ELEMENT(self));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(pads, &item) == GST_ITERATOR_OK) {
        auto* pad = GST_PAD(g_value_get_object(&item));
        GstStructure* request =
            gst_structure_new("GstForceKeyUnit", "all-headers", G_TYPE_BOOLEAN, TRUE, nullptr);
        gst_pad_push_event(pad, gst_event_new_custom(GST_EVENT_CUSTOM_UPSTREAM, request));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(pads);
}

// EOS stops at the ghost pad: the element ends only after the teardown.
GstPadProbeReturn on_event(GstPad* pad, GstPadProbeInfo* info, gpointer user_data) {
    if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) != GST_EVENT_EOS) return GST_PAD_PROBE_OK;
    auto* self = WRENHOLD_WHIP_SINK(user_data);
    Session& s = *self->session;
    bool ended = false;
    bool running = false;
    if (!g_object_get_data(G_OBJECT(pad), "whip-ended")) {
        g_object_set_data(G_OBJECT(pad), "whip-ended", GINT_TO_POINTER(1));
        std::lock_guard lock(s.mutex);
        ++s.pads_ended;
        ended = s.all_ended();
        running = s.worker_started && !s.stopping;
        // An offer still in flight is abandoned at once.
        if (ended && s.resource.empty() && s.cancellable) g_cancellable_cancel(s.cancellable);
    }
    s.wake.notify_all();
    if (ended && !running) post_eos_once(self);
    return GST_PAD_PROBE_DROP;
}

GstPad* request_new_pad(GstElement* element, GstPadTemplate*, const gchar*, const GstCaps*) {
    auto* self = WRENHOLD_WHIP_SINK(element);
    GstPad* target = gst_element_request_pad_simple(self->webrtc, "sink_%u");
    if (!target) return nullptr;
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_object_get(target, "transceiver", &transceiver, nullptr);
    if (transceiver) {
        g_object_set(transceiver, "direction", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY, nullptr);
        gst_object_unref(transceiver);
    }
    gchar* name = gst_pad_get_name(target);
    GstPad* ghost = gst_ghost_pad_new(name, target);
    g_free(name);
    gst_object_unref(target);
    gst_pad_add_probe(
        ghost, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
        on_data, self, nullptr);
    gst_pad_add_probe(ghost, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, on_event, self, nullptr);
    gst_pad_set_active(ghost, TRUE);
    gst_element_add_pad(element, ghost);
    {
        std::lock_guard lock(self->session->mutex);
        ++self->session->pads;
    }
    return ghost;
}

void release_pad(GstElement* element, GstPad* pad) {
    auto* self = WRENHOLD_WHIP_SINK(element);
    GstPad* target = gst_ghost_pad_get_target(GST_GHOST_PAD(pad));
    {
        std::lock_guard lock(self->session->mutex);
        --self->session->pads;
        if (g_object_get_data(G_OBJECT(pad), "whip-flowing")) --self->session->pads_flowing;
        if (g_object_get_data(G_OBJECT(pad), "whip-ended")) --self->session->pads_ended;
    }
    gst_element_remove_pad(element, pad);
    if (target) {
        gst_element_release_request_pad(self->webrtc, target);
        gst_object_unref(target);
    }
}

// webrtcbin's DTLS certificate is generated once per process, on the first
// offer, and an RSA key takes from a fraction of a second to seconds on a
// busy machine: generate it while the sources and encoders start instead.
void warm_dtls_certificate() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::thread([] {
            if (GstElement* dtls = gst_element_factory_make("dtlsdec", nullptr)) gst_object_unref(dtls);
        }).detach();
    });
}

GstStateChangeReturn change_state(GstElement* element, GstStateChange transition) {
    auto* self = WRENHOLD_WHIP_SINK(element);
    if (transition == GST_STATE_CHANGE_NULL_TO_READY) {
        warm_dtls_certificate();
        const auto address = property_or_environment(self->ice_local_address, kLocalAddressVariable);
        if (!address.empty()) restrict_ice_to(self, address);
    }
    if (transition == GST_STATE_CHANGE_READY_TO_PAUSED) start_session(self);
    if (transition == GST_STATE_CHANGE_PAUSED_TO_READY) stop_session(self);
    return GST_ELEMENT_CLASS(wrenhold_whip_sink_parent_class)->change_state(element, transition);
}

// Only our own EOS leaves the bin: the one posted after the teardown.
void handle_message(GstBin* bin, GstMessage* message) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
        gst_message_unref(message);
        return;
    }
    GST_BIN_CLASS(wrenhold_whip_sink_parent_class)->handle_message(bin, message);
}

// Events sent to the element itself (a pipeline's EOS goes to its sources)
// must not reach webrtcbin's internal sources.
gboolean send_event(GstElement* element, GstEvent* event) {
    if (GST_EVENT_TYPE(event) == GST_EVENT_EOS) {
        gst_event_unref(event);
        return TRUE;
    }
    return GST_ELEMENT_CLASS(wrenhold_whip_sink_parent_class)->send_event(element, event);
}

void set_property(GObject* object, guint id, const GValue* value, GParamSpec* spec) {
    auto* self = WRENHOLD_WHIP_SINK(object);
    GST_OBJECT_LOCK(self);
    switch (id) {
        case PROP_WHIP_ENDPOINT:
            g_free(self->endpoint);
            self->endpoint = g_value_dup_string(value);
            break;
        case PROP_USE_LINK_HEADERS:
            self->use_link_headers = g_value_get_boolean(value);
            break;
        case PROP_TIMEOUT:
            self->timeout = g_value_get_uint(value);
            break;
        case PROP_AUTH_TOKEN:
            g_free(self->auth_token);
            self->auth_token = g_value_dup_string(value);
            break;
        case PROP_ICE_LOCAL_ADDRESS:
            g_free(self->ice_local_address);
            self->ice_local_address = g_value_dup_string(value);
            break;
        default:
            G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, spec);
    }
    GST_OBJECT_UNLOCK(self);
}

void get_property(GObject* object, guint id, GValue* value, GParamSpec* spec) {
    auto* self = WRENHOLD_WHIP_SINK(object);
    GST_OBJECT_LOCK(self);
    switch (id) {
        case PROP_WHIP_ENDPOINT:
            g_value_set_string(value, self->endpoint);
            break;
        case PROP_USE_LINK_HEADERS:
            g_value_set_boolean(value, self->use_link_headers);
            break;
        case PROP_TIMEOUT:
            g_value_set_uint(value, self->timeout);
            break;
        case PROP_AUTH_TOKEN:
            g_value_set_string(value, self->auth_token);
            break;
        case PROP_ICE_LOCAL_ADDRESS:
            g_value_set_string(value, self->ice_local_address);
            break;
        default:
            G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, spec);
    }
    GST_OBJECT_UNLOCK(self);
}

void finalize(GObject* object) {
    auto* self = WRENHOLD_WHIP_SINK(object);
    stop_session(self);
    if (self->session->cancellable) g_object_unref(self->session->cancellable);
    delete self->session;
    g_free(self->endpoint);
    g_free(self->auth_token);
    g_free(self->ice_local_address);
    G_OBJECT_CLASS(wrenhold_whip_sink_parent_class)->finalize(object);
}

}  // namespace

static void wrenhold_whip_sink_init(WrenholdWhipSink* self) {
    self->session = new Session;
    self->timeout = kDefaultTimeout;
    self->webrtc = gst_element_factory_make("webrtcbin", "webrtc");
    if (!self->webrtc) return;
    g_object_set(self->webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
    g_signal_connect(self->webrtc, "notify::ice-gathering-state", G_CALLBACK(on_gathering_state), self);
    g_signal_connect(self->webrtc, "notify::ice-connection-state", G_CALLBACK(on_connection_state), self);
    gst_bin_add(GST_BIN(self), self->webrtc);
    if (GstElement* rtpbin = gst_bin_get_by_name(GST_BIN(self->webrtc), "rtpbin")) {
        g_signal_connect(rtpbin, "on-ssrc-active", G_CALLBACK(on_report), self);
        gst_object_unref(rtpbin);
    }
    // A sink to its pipeline, whatever webrtcbin's inner sources make the bin look like.
    GST_OBJECT_FLAG_UNSET(self, GST_ELEMENT_FLAG_SOURCE);
    GST_OBJECT_FLAG_SET(self, GST_ELEMENT_FLAG_SINK);
}

static void wrenhold_whip_sink_class_init(WrenholdWhipSinkClass* klass) {
    auto* object_class = G_OBJECT_CLASS(klass);
    auto* element_class = GST_ELEMENT_CLASS(klass);
    object_class->set_property = set_property;
    object_class->get_property = get_property;
    object_class->finalize = finalize;
    element_class->request_new_pad = request_new_pad;
    element_class->release_pad = release_pad;
    element_class->change_state = change_state;
    element_class->send_event = send_event;
    GST_BIN_CLASS(klass)->handle_message = handle_message;

    const auto flags =
        static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | GST_PARAM_MUTABLE_READY);
    g_object_class_install_property(
        object_class, PROP_WHIP_ENDPOINT,
        g_param_spec_string(
            "whip-endpoint", "WHIP endpoint",
            "URL the offer is posted to; unset: the WRENHOLD_WHIP_ENDPOINT environment variable", nullptr,
            flags));
    g_object_class_install_property(
        object_class, PROP_USE_LINK_HEADERS,
        g_param_spec_boolean("use-link-headers", "Use Link headers",
                             "Take ICE servers from the Link headers of the endpoint's answer", FALSE,
                             flags));
    g_object_class_install_property(
        object_class, PROP_TIMEOUT,
        g_param_spec_uint("timeout", "Timeout",
                          "Seconds the whole exchange (offer, answer, connection) may take", 1, 3600,
                          kDefaultTimeout, flags));
    g_object_class_install_property(
        object_class, PROP_AUTH_TOKEN,
        g_param_spec_string("auth-token", "Authorization token",
                            "Bearer token sent with every request; unset: none", nullptr, flags));
    g_object_class_install_property(
        object_class, PROP_ICE_LOCAL_ADDRESS,
        g_param_spec_string("ice-local-address", "ICE local address",
                            "The only local address ICE uses (e.g. 127.0.0.1); unset: the "
                            "WRENHOLD_WHIP_ICE_LOCAL_ADDRESS environment variable, else every interface",
                            nullptr, flags));

    gst_element_class_add_static_pad_template(element_class, &sink_template);
    gst_element_class_set_static_metadata(element_class, "WHIP sink", "Sink/Network/WebRTC",
                                          "Publishes RTP streams to a WHIP endpoint", "Wrenhold");
    GST_DEBUG_CATEGORY_INIT(whip_sink_debug, "whipsink", 0, "WHIP sink");
}

gboolean wrenhold_whip_sink_register(GstPlugin* plugin) {
    return gst_element_register(plugin, "whipsink", GST_RANK_NONE, WRENHOLD_TYPE_WHIP_SINK);
}
