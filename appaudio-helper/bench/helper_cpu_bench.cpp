// CPU time of WrenholdAppAudioCapture per minute of capture, against a
// private PulseAudio daemon: idle (nothing of the target plays) and one
// 48 kHz stereo stream followed. Usage: bench-appaudio-helper-cpu [seconds]
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/child_process.hpp"
#include "support/pulse_daemon.hpp"
#include "support/tones.hpp"

using namespace std::chrono_literals;
using wrenhold::appaudio_helper::testing_support::PulseDaemon;
using wrenhold::appaudio_helper::testing_support::TestChild;

namespace {

// User plus system time of a live process, in seconds, from /proc/<pid>/stat.
double cpu_seconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The second field is the program name in parentheses and may itself hold spaces or
    // parentheses, so parsing starts after the last ')'. Skipping two characters lands on field 3.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    // The index follows the numbering of proc's stat fields, where 14 is user time and 15 is
    // system time, both in clock ticks.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) user = std::stoull(field);
        if (index == 15) system = std::stoull(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Starts a helper on the target, samples its CPU time and output count around a sleep, then stops
// it and prints the rates.
void measure(const char* label, PulseDaemon& daemon, const std::string& target, double seconds) {
    TestChild::Options options;
    options.capture_stdout = true;
    options.capture_stderr = true;
    options.environment = daemon.client_environment();
    TestChild helper = TestChild::start(
        {wrenhold::appaudio_helper::testing_support::helper_program_path(), "--format", "f32le",
         "--sample-rate", "48000", "--channels", "2", "--include-child-processes", "--pid", target},
        options);
    // Waiting for this line keeps start-up cost out of the measured span.
    if (!helper.wait_for_stderr("info: capture started", 10s)) {
        std::fprintf(stderr, "helper did not start:\n%s\n", helper.stderr_text().c_str());
        std::exit(1);
    }
    std::atomic<unsigned long long> bytes{0};
    // The pipe has to be drained throughout, or the helper would block on a full one and its CPU
    // time would mean little. The counter is atomic because this thread adds while the main one
    // reads.
    std::thread reader([&helper, &bytes] {
        char buffer[65536];
        ssize_t count = 0;
        while ((count = read(helper.stdout_fd(), buffer, sizeof buffer)) > 0)
            bytes += static_cast<unsigned long long>(count);
    });
    const double cpu_before = cpu_seconds(helper.pid());
    const unsigned long long bytes_before = bytes.load();
    const auto started = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu = cpu_seconds(helper.pid()) - cpu_before;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Stereo 32-bit floats at 48 kHz come to 48000 x 2 x 4 = 384000 bytes/s, the figure to expect
    // here when the helper keeps pace.
    const double byte_rate = static_cast<double>(bytes.load() - bytes_before) / wall;
    helper.signal(SIGINT);
    helper.wait(10s);
    // Joined after the helper was told to stop, since the reader leaves its loop when the pipe
    // reaches its end.
    reader.join();
    // For example, 0.2 s of CPU over 20 s of wall time prints as 600 ms per minute and 1.00%.
    std::printf(
        "%-28s %8.1f ms CPU per minute of capture (%.2f%% of one core), %.0f bytes/s out, over %.1f s\n",
        label, cpu / wall * 60 * 1000, cpu / wall * 100, byte_rate, wall);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    PulseDaemon daemon;
    if (!daemon.failure().empty()) {
        std::fprintf(stderr, "%s\n", daemon.failure().c_str());
        return 1;
    }
    const auto tone = daemon.folder() / "tone.wav";
    // Long enough to outlast the measurement and the start-up before it: the default 20 s gives a
    // 60 s tone.
    wrenhold::appaudio_helper::testing_support::write_tone_wav(tone, 440, seconds * 2 + 20, 48000);
    TestChild::Options quiet;
    quiet.environment = daemon.client_environment();

    // A target that plays nothing: the cost of the clock and silence alone.
    TestChild idle = TestChild::start({"sleep", "100000"}, quiet);
    measure("idle target (silence)", daemon, std::to_string(idle.pid()), seconds);

    TestChild player = TestChild::start({"paplay", tone.string()}, quiet);
    // Gives the player time to open its stream before the helper looks for it.
    std::this_thread::sleep_for(500ms);
    measure("one 440 Hz stream followed", daemon, std::to_string(player.pid()), seconds);
    return 0;
}
