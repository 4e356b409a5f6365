// WrenholdAppAudioCapture on Linux: records what one process (and optionally
// its process tree) plays through PulseAudio or pipewire-pulse and writes it
// to standard output as raw 32-bit float frames.
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/capture_loop.hpp"
#include "core/capture_options.hpp"
#include "core/diagnostic_log.hpp"
#include "core/stop_flag.hpp"
#include "linux/clocked_mix_source.hpp"
#include "linux/fd_sample_output.hpp"
#include "linux/process_tree.hpp"
#include "linux/pulse_capture.hpp"
#include "linux/stop_signals.hpp"
#include "linux/stream_mixer.hpp"
#include "linux/target_rule.hpp"
#include "linux/x11_window_owner.hpp"

using namespace wrenhold::appaudio_helper;

namespace {

// Bounds the wait for the server to become ready, so an unresponsive one ends in an error instead
// of a hang.
constexpr std::chrono::milliseconds connect_timeout{8000};

void report_system(DiagnosticLog& log) {
    utsname system{};
    if (uname(&system) == 0) log.line(format_line("info: linux kernel %s", system.release));
}

bool process_running(std::uint32_t pid) {
    // Tests only that the /proc entry exists, which works for other users' processes too; a zombie
    // still counts as running.
    return access(("/proc/" + std::to_string(pid)).c_str(), F_OK) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    install_stop_signals();
    StandardErrorLog log;

    // Skips the program name. The views point into argv, which stays valid until the process ends.
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const ArgumentScan scan = scan_arguments(arguments);
    if (scan.error_line) {
        log.line(*scan.error_line);
        return 1;
    }
    const CaptureOptions& options = scan.options;

    std::uint32_t target = options.target_process_id;
    // A process id of 0 means the target has to be found through the window handle.
    if (target == 0) {
        const auto owner = x11_window_owner(options.window_handle);
        if (!owner) {
            log.line(
                format_line("error: could not resolve HWND %p to a process id",
                            reinterpret_cast<void*>(static_cast<std::uintptr_t>(options.window_handle))));
            return 1;
        }
        target = *owner;
    }
    log.line(format_line("info: pid=%lu includeChildren=%s", static_cast<unsigned long>(target),
                         options.include_child_processes ? "true" : "false"));
    // Only a warning: the capture still starts, and it delivers silence while no matching stream
    // plays.
    if (!process_running(target)) {
        log.line(format_line("warn: process %lu is not running", static_cast<unsigned long>(target)));
    }
    report_system(log);

    // At 48000 Hz the two mixer limits below come to 3840 frames (80 ms) and 19200 frames (400
    // ms). The mixer is declared before the capture that feeds it, so it is destroyed after it,
    // even on an early return.
    const auto rate = static_cast<std::uint32_t>(options.sample_rate);
    const auto channels = static_cast<std::uint32_t>(options.channels);
    // 80 ms of jitter cover per stream (record fragments arrive up to ~30 ms
    // late on a busy machine); a stream more than 400 ms ahead is trimmed.
    StreamMixer mixer(options.channels, rate * 8 / 100, rate * 4 / 10);
    const ProcessTree processes;
    PulseCapture pulse(mixer, log, options.sample_rate, options.channels,
                       TargetRule(target, options.include_child_processes, processes));

    if (const std::string failed = pulse.connect(connect_timeout); !failed.empty()) {
        // This compares against the exact text that connect returns on a timeout; changing it
        // there alone would send timeouts to the general message.
        log.line(failed == "timed out" ? std::string("error: audio server connection timed out")
                                       : "error: could not connect to the audio server: " + failed);
        return 1;
    }
    // An empty description means the query failed, which costs only this line and not the capture.
    if (const std::string server = pulse.server_description(); !server.empty()) {
        log.line("info: audio server " + server);
    }
    log.line(format_line("info: capture format %u Hz %u ch %u bit float", rate, channels, 32u));
    if (const std::string failed = pulse.start_following(); !failed.empty()) {
        log.line("error: could not watch the playing streams: " + failed);
        return 1;
    }

    // The health check holds pulse by reference and reads its failure text, so a lost connection
    // ends the next wait as failed.
    ClockedMixSource source(mixer, options.sample_rate, options.channels,
                            [&pulse] { return pulse.failure(); });
    // Must precede the loop: without it the time origin would be the clock's epoch, and all the
    // time since then would count as due.
    source.start();
    log.line(format_line("info: capture started sampleRate=%u channels=%u", rate, channels));

    std::vector<float> samples;
    samples.reserve(sample_buffer_reserve(options.sample_rate, options.channels));
    // Descriptor 1 is standard output and carries raw samples, so messages have to stay in the
    // log.
    FdSampleOutput output(1, stop_flag());
    run_capture_loop(source, output, log, stop_flag(), options.channels, samples);

    // Called explicitly so that the recording has really ended before the next line says so; the
    // destructor's second call then finds nothing to do.
    pulse.shutdown();
    log.line("info: capture stopped");
    return 0;
}
