#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/diagnostic_log.hpp"
#include "linux/stream_mixer.hpp"
#include "linux/target_rule.hpp"

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_sink_input_info;
struct pa_sink_info;

namespace wrenhold::appaudio_helper {

// Follows the sink-inputs that the target rule selects and records each one
// through its own stream on its sink's monitor, restricted to that sink-input,
// in the output format; the samples go to the mixer. Sink-inputs that appear,
// move or end while capturing are picked up or dropped as they change.
class PulseCapture {
public:
    PulseCapture(StreamMixer& mixer, DiagnosticLog& log, int sample_rate, int channels, TargetRule rule);
    ~PulseCapture();
    PulseCapture(const PulseCapture&) = delete;
    PulseCapture& operator=(const PulseCapture&) = delete;

    // Empty on success, else why the server could not be reached.
    std::string connect(std::chrono::milliseconds timeout);
    // "<server name> <version>" of the connected server.
    std::string server_description();
    // Subscribes to sink-input changes and follows those already playing.
    std::string start_following();
    // Empty while the connection holds, else the reason it was lost.
    std::string failure() const;
    void shutdown();

private:
    static void on_context_state(pa_context* context, void* self);
    static void on_subscription(pa_context* context, unsigned type, std::uint32_t index, void* self);
    static void on_sink_input(pa_context* context, const pa_sink_input_info* info, int eol, void* self);
    static void on_stream_state(pa_stream* stream, void* self);
    static void on_stream_readable(pa_stream* stream, std::size_t bytes, void* self);

    void consider(const pa_sink_input_info& info);

public:
    // Called from the sink lookup; runs on the audio thread.
    void follow(std::uint32_t sink_input, std::uint32_t sink, const char* monitor_source,
                std::optional<std::uint32_t> owner);

private:
    void forget(std::uint32_t sink_input, const char* why);
    void set_failure(std::string reason);

    struct Followed {
        pa_stream* stream = nullptr;
        std::uint32_t sink = 0;
    };

    StreamMixer& mixer_;
    DiagnosticLog& log_;
    const int sample_rate_;
    const int channels_;
    TargetRule rule_;
    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    bool was_ready_ = false;
    std::map<std::uint32_t, Followed> followed_;  // by sink-input index; mainloop thread only
    mutable std::mutex failure_mutex_;
    std::string failure_;
};

}  // namespace wrenhold::appaudio_helper
