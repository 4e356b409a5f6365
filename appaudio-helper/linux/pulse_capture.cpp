/*
 * Records the playing streams that the target rule accepts and pushes their samples to the mixer.
 * connect starts an event thread, and start_following then subscribes to changes and lists current
 * streams. Both routes pass through on_sink_input to consider, which looks up the sink and lets
 * follow open a record stream; on_stream_readable drains it and forget tears it down. Callbacks
 * run on the event thread with the mainloop lock held, which is what protects followed_, so other
 * threads must take MainloopLock first. Only the failure text has its own mutex.
 */
#include "linux/pulse_capture.hpp"

#include <pulse/pulseaudio.h>
#include <signal.h>

#include <charconv>
#include <cstring>
#include <thread>

namespace wrenhold::appaudio_helper {
namespace {

// Record fragments this long keep the mixer's jitter cover small.
constexpr pa_usec_t fragment_usec = 10'000;

// Accepts the property only if the whole text is a nonzero 32-bit decimal number: "1234" gives
// 1234, while "12a", an empty text, "0" or a number too large gives no owner.
std::optional<std::uint32_t> owner_pid(const pa_proplist* properties) {
    const char* text = properties ? pa_proplist_gets(properties, PA_PROP_APPLICATION_PROCESS_ID) : nullptr;
    if (text == nullptr) return std::nullopt;
    std::uint32_t pid = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, pid);
    if (error != std::errc() || stop != end || pid == 0) return std::nullopt;
    return pid;
}

// Holds the mainloop lock for a scope on the caller's thread.
class MainloopLock {
public:
    // Not for use in callbacks: they already run under this lock, and the library forbids locking
    // from the event thread.
    explicit MainloopLock(pa_threaded_mainloop* mainloop) : mainloop_(mainloop) {
        pa_threaded_mainloop_lock(mainloop_);
    }
    ~MainloopLock() { pa_threaded_mainloop_unlock(mainloop_); }
    MainloopLock(const MainloopLock&) = delete;
    MainloopLock& operator=(const MainloopLock&) = delete;

private:
    pa_threaded_mainloop* mainloop_;
};

// Waits on the mainloop for an operation; the lock must be held.
void wait_for(pa_threaded_mainloop* mainloop, pa_operation* operation) {
    // A null operation means the request was never issued, so there is nothing to wait for. The
    // wait below releases the lock while it sleeps, which lets callbacks run, and the state is
    // tested again after each wake because other callbacks signal the same mainloop.
    if (operation == nullptr) return;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(mainloop);
    pa_operation_unref(operation);
}

// Carries the sink-input through the asynchronous sink lookup, whose result describes only the
// sink. It lives on the heap because consider returns before the answer arrives.
struct SinkRequest {
    PulseCapture* capture;
    std::uint32_t sink_input;
    std::optional<std::uint32_t> owner;
};

}  // namespace

PulseCapture::PulseCapture(StreamMixer& mixer, DiagnosticLog& log, int sample_rate, int channels,
                           TargetRule rule)
    : mixer_(mixer), log_(log), sample_rate_(sample_rate), channels_(channels), rule_(rule) {}

// Also cleans up after a connect that failed halfway, since its early returns leave the objects
// made so far in place.
PulseCapture::~PulseCapture() { shutdown(); }

void PulseCapture::set_failure(std::string reason) {
    std::lock_guard lock(failure_mutex_);
    // The first reason wins, so a later error that merely follows from it cannot hide the cause.
    if (failure_.empty()) failure_ = std::move(reason);
}

// Returns a copy made under the mutex, because the capture thread asks while the event thread may
// be writing. Using a separate mutex means this never waits for an audio callback to finish.
std::string PulseCapture::failure() const {
    std::lock_guard lock(failure_mutex_);
    return failure_;
}

std::string PulseCapture::connect(std::chrono::milliseconds timeout) {
    mainloop_ = pa_threaded_mainloop_new();
    if (mainloop_ == nullptr) return "could not create the audio event loop";
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "WrenholdAppAudioCapture");
    if (context_ == nullptr) return "could not create the audio server context";
    pa_context_set_state_callback(context_, &PulseCapture::on_context_state, this);
    // A null server name selects the default server, and the flag prevents starting one when none
    // runs. Success here only means the attempt has begun; the loop below waits for its outcome.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return pa_strerror(pa_context_errno(context_));
    }

    // The audio thread must not take the stop signals: they have to interrupt
    // the capture thread's sleep or write.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGHUP);
    sigset_t previous;
    // A new thread inherits the signal mask of its creator, so the signals are blocked just around
    // the start and the caller's mask is put back afterwards, even if the start fails.
    pthread_sigmask(SIG_BLOCK, &stop_signals, &previous);
    const int started = pa_threaded_mainloop_start(mainloop_);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (started < 0) return "could not start the audio event loop";

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Polls because pa_threaded_mainloop_wait has no timeout. The lock is held only for the state
    // check and released before the sleep; otherwise the event thread could not advance the
    // connection.
    while (true) {
        pa_context_state_t state;
        {
            MainloopLock lock(mainloop_);
            state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY) {
                // Set under the lock that on_context_state also runs under. From here on a bad
                // state is recorded as a failure; before this point connect returns the error
                // itself.
                was_ready_ = true;
                return {};
            }
            // The intermediate connecting states count as good and keep the loop going; a failed
            // or terminated context ends it at once.
            if (!PA_CONTEXT_IS_GOOD(state)) return pa_strerror(pa_context_errno(context_));
        }
        if (std::chrono::steady_clock::now() >= deadline) return "timed out";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string PulseCapture::server_description() {
    std::string description;
    MainloopLock lock(mainloop_);
    // The request and the text sit on this stack frame, which is valid because wait_for does not
    // return while the operation is running. The callback copies the strings, as the server info
    // lasts only for the duration of the call.
    struct Request {
        pa_threaded_mainloop* mainloop;
        std::string* description;
    } request{mainloop_, &description};
    auto on_info = [](pa_context*, const pa_server_info* info, void* data) {
        auto* request = static_cast<Request*>(data);
        if (info != nullptr) {
            *request->description = std::string(info->server_name ? info->server_name : "?") + " " +
                                    (info->server_version ? info->server_version : "?");
        }
        pa_threaded_mainloop_signal(request->mainloop, 0);
    };
    wait_for(mainloop_, pa_context_get_server_info(context_, on_info, &request));
    return description;
}

std::string PulseCapture::start_following() {
    MainloopLock lock(mainloop_);
    // The subscription is confirmed before the current streams are listed, so a stream that starts
    // in between is not missed. It may be reported twice, which consider and follow tolerate.
    pa_context_set_subscribe_callback(
        context_,
        [](pa_context* context, pa_subscription_event_type_t type, std::uint32_t index, void* self) {
            // The event type is passed on as a plain unsigned because the header only
            // forward-declares the library's structs and does not know this enum.
            on_subscription(context, static_cast<unsigned>(type), index, self);
        },
        this);
    struct Outcome {
        pa_threaded_mainloop* mainloop;
        int success = 0;
    } outcome{mainloop_};
    auto on_done = [](pa_context*, int success, void* data) {
        auto* outcome = static_cast<Outcome*>(data);
        outcome->success = success;
        pa_threaded_mainloop_signal(outcome->mainloop, 0);
    };
    pa_operation* subscribe =
        pa_context_subscribe(context_, PA_SUBSCRIPTION_MASK_SINK_INPUT, on_done, &outcome);
    if (subscribe == nullptr) return pa_strerror(pa_context_errno(context_));
    wait_for(mainloop_, subscribe);
    if (!outcome.success) return pa_strerror(pa_context_errno(context_));

    pa_operation* list = pa_context_get_sink_input_info_list(context_, &PulseCapture::on_sink_input, this);
    if (list == nullptr) return pa_strerror(pa_context_errno(context_));
    // Dropping the reference does not cancel the request. The entries arrive later on the event
    // thread, so this function can return before any stream is followed.
    pa_operation_unref(list);
    return {};
}

// Safe to repeat, since the pointers are cleared at the end. The order matters: streams and
// callbacks go first under the lock, then the event thread is stopped, and only then are the
// context and mainloop released.
void PulseCapture::shutdown() {
    if (mainloop_ != nullptr) {
        {
            MainloopLock lock(mainloop_);
            while (!followed_.empty()) forget(followed_.begin()->first, nullptr);
            if (context_ != nullptr) {
                // Cleared before the disconnect, which changes the context's state and would
                // otherwise be recorded as a lost connection.
                pa_context_set_state_callback(context_, nullptr, nullptr);
                pa_context_set_subscribe_callback(context_, nullptr, nullptr);
                pa_context_disconnect(context_);
            }
        }
        // Called with the lock released, because stopping joins the event thread, which needs the
        // lock to finish.
        pa_threaded_mainloop_stop(mainloop_);
    }
    if (context_ != nullptr) pa_context_unref(context_);
    if (mainloop_ != nullptr) pa_threaded_mainloop_free(mainloop_);
    context_ = nullptr;
    mainloop_ = nullptr;
}

void PulseCapture::on_context_state(pa_context* context, void* data) {
    auto* self = static_cast<PulseCapture*>(data);
    const pa_context_state_t state = pa_context_get_state(context);
    if (self->was_ready_ && !PA_CONTEXT_IS_GOOD(state)) {
        self->set_failure(std::string("audio server connection lost: ") +
                          pa_strerror(pa_context_errno(context)));
    }
    // Wakes wait_for on every state change, so a request pending when the connection dies does not
    // wait forever.
    pa_threaded_mainloop_signal(self->mainloop_, 0);
}

void PulseCapture::on_subscription(pa_context* context, unsigned type, std::uint32_t index, void* data) {
    auto* self = static_cast<PulseCapture*>(data);
    // One integer packs the kind of object and the kind of event, so each is masked out before
    // comparing.
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK_INPUT) return;
    if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE) {
        self->forget(index, "ended");
        return;
    }
    // New and changed streams take the same path, as the event carries only an index. If the
    // stream has ended by the time of the lookup, the callback gets no info and nothing happens.
    if (pa_operation* lookup =
            pa_context_get_sink_input_info(context, index, &PulseCapture::on_sink_input, self)) {
        pa_operation_unref(lookup);
    }
}

void PulseCapture::on_sink_input(pa_context*, const pa_sink_input_info* info, int eol, void* data) {
    // A nonzero eol is either the end of the list or an error, and neither carries an entry.
    if (eol != 0 || info == nullptr) return;
    static_cast<PulseCapture*>(data)->consider(*info);
}

void PulseCapture::consider(const pa_sink_input_info& info) {
    const auto owner = owner_pid(info.proplist);
    const auto followed = followed_.find(info.index);
    // Ownership is judged again on every change event, so a stream already followed is dropped
    // once the rule stops accepting it.
    if (!rule_.captures(owner)) {
        if (followed != followed_.end()) forget(info.index, "no longer belongs to the target");
        return;
    }
    if (followed != followed_.end()) {
        // Changes that leave the sink alone, such as a new volume, need no new record stream.
        if (followed->second.sink == info.sink) return;
        // A monitor stream is tied to one sink: start over on the new one.
        forget(info.index, "moved to another sink");
    }
    // The sink index does not name its monitor source: look the sink up first.
    auto on_sink = [](pa_context*, const pa_sink_info* sink, int eol, void* data) {
        auto* request = static_cast<SinkRequest*>(data);
        // This final call comes once, after any result or on an error, which makes it the one
        // place in the callback to free the request.
        if (eol != 0) {
            delete request;
            return;
        }
        if (sink != nullptr && sink->monitor_source_name != nullptr) {
            request->capture->follow(request->sink_input, sink->index, sink->monitor_source_name,
                                     request->owner);
        }
    };
    auto* request = new SinkRequest{this, info.index, owner};
    pa_operation* lookup = pa_context_get_sink_info_by_index(context_, info.sink, on_sink, request);
    if (lookup == nullptr) {
        delete request;
        return;
    }
    pa_operation_unref(lookup);
}

void PulseCapture::follow(std::uint32_t sink_input, std::uint32_t sink, const char* monitor_source,
                          std::optional<std::uint32_t> owner) {
    if (followed_.contains(sink_input)) return;  // two lookups raced; the first one won

    pa_sample_spec spec{};
    // Asking for the output format makes the server convert and resample, so all streams reach the
    // mixer with the same rate and channels and as the floats that on_stream_readable expects.
    spec.format = PA_SAMPLE_FLOAT32LE;
    spec.rate = static_cast<std::uint32_t>(sample_rate_);
    spec.channels = static_cast<std::uint8_t>(channels_);
    pa_channel_map map;
    // The extending variant gives channels beyond the default layout auxiliary positions instead
    // of failing.
    pa_channel_map_init_extend(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT);

    pa_stream* stream = pa_stream_new(context_, "WrenholdAppAudioCapture", &spec, &map);
    if (stream == nullptr) {
        log_.line(format_line("warn: could not create a record stream for sink-input %u: %s", sink_input,
                              pa_strerror(pa_context_errno(context_))));
        return;
    }
    // Has to be set before connecting. It limits the recording to this one sink-input, and the
    // stream callbacks later read the index back from the stream to know whose samples they have.
    pa_stream_set_monitor_stream(stream, sink_input);
    pa_stream_set_state_callback(stream, &PulseCapture::on_stream_state, this);
    pa_stream_set_read_callback(stream, &PulseCapture::on_stream_readable, this);

    pa_buffer_attr attributes{};
    // The value -1 leaves a setting to the server; tlength, prebuf and minreq matter only for
    // playback. At 48000 Hz stereo the 10 ms fragment is 480 frames of 8 bytes, or 3840 bytes.
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.tlength = static_cast<std::uint32_t>(-1);
    attributes.prebuf = static_cast<std::uint32_t>(-1);
    attributes.minreq = static_cast<std::uint32_t>(-1);
    attributes.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(fragment_usec, &spec));
    // The first flag asks the server to fit the device latency to the fragment size. The second
    // pins the stream to this monitor, since consider handles moves by opening a new one.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    // Registered before connecting, so that the failure path below can undo everything through
    // forget.
    mixer_.add_stream(sink_input);
    followed_[sink_input] = Followed{stream, sink};
    if (pa_stream_connect_record(stream, monitor_source, &attributes, flags) < 0) {
        log_.line(format_line("warn: could not record sink-input %u: %s", sink_input,
                              pa_strerror(pa_context_errno(context_))));
        forget(sink_input, nullptr);
        return;
    }
    log_.line(format_line("info: following sink-input %u of pid %u", sink_input, owner.value_or(0)));
}

// Does nothing for an unknown index, so competing end notices are harmless. A null reason
// suppresses the log line.
void PulseCapture::forget(std::uint32_t sink_input, const char* why) {
    const auto found = followed_.find(sink_input);
    if (found == followed_.end()) return;
    pa_stream* stream = found->second.stream;
    followed_.erase(found);
    mixer_.remove_stream(sink_input);
    // The callbacks are removed before disconnecting, because the disconnect changes the stream's
    // state and would call on_stream_state again. Only a stream being created or ready can be
    // disconnected; others just lose their reference.
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    if (pa_stream_get_state(stream) == PA_STREAM_READY || pa_stream_get_state(stream) == PA_STREAM_CREATING) {
        pa_stream_disconnect(stream);
    }
    pa_stream_unref(stream);
    if (why != nullptr) log_.line(format_line("info: stopped following sink-input %u: %s", sink_input, why));
}

void PulseCapture::on_stream_state(pa_stream* stream, void* data) {
    auto* self = static_cast<PulseCapture*>(data);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
        self->forget(pa_stream_get_monitor_stream(stream), "its record stream ended");
    }
}

void PulseCapture::on_stream_readable(pa_stream* stream, std::size_t, void* data) {
    auto* self = static_cast<PulseCapture*>(data);
    const std::uint32_t sink_input = pa_stream_get_monitor_stream(stream);
    // Empties everything buffered in one call. Peeking does not consume, so each fragment, holes
    // included, must be dropped before the next peek; a zero length means the buffer is empty and
    // there is nothing to drop.
    while (pa_stream_readable_size(stream) > 0) {
        const void* bytes = nullptr;
        std::size_t length = 0;
        if (pa_stream_peek(stream, &bytes, &length) < 0) return;
        if (length == 0) return;
        // A hole (no data) carries nothing worth mixing; the mixer pads gaps itself.
        if (bytes != nullptr) {
            // The length is in bytes: 3840 bytes make 960 floats, which is 480 stereo frames.
            self->mixer_.push(sink_input,
                              std::span(static_cast<const float*>(bytes), length / sizeof(float)));
        }
        pa_stream_drop(stream);
    }
}

}  // namespace wrenhold::appaudio_helper
