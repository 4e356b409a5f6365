// The helper against a real PulseAudio daemon that each test starts on a
// private runtime folder and stops again.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/pulse_daemon.hpp"
#include "support/tones.hpp"

namespace wrenhold::appaudio_helper {
namespace {

using namespace std::chrono_literals;
using testing_support::PulseDaemon;
using testing_support::TestChild;

constexpr int rate = 48000;
// Half a second holds a whole number of cycles of either tone, 220 at 440 Hz and 500 at 1000 Hz,
// so measuring one picks up almost nothing of the other.
constexpr double low_tone = 440;
constexpr double high_tone = 1000;

// Powers as tone_power gives them. Both stay 0 while heard is false, so heard has to be checked
// before the levels mean anything.
struct ToneLevels {
    double low = 0;
    double high = 0;
    bool heard = false;
};

class AppAudioHelperPulse : public testing::Test {
protected:
    // A skip or a failed assertion here returns early and the test body does not run, but TearDown
    // still does, possibly with no daemon. The files last 30 seconds so that a player outlives the
    // 12 second limit of listen.
    void SetUp() override {
        for (const char* program : {"pulseaudio", "pactl", "paplay"}) {
            if (testing_support::find_program(program).empty()) {
                GTEST_SKIP() << program
                             << " is not installed (Debian packages pulseaudio and pulseaudio-utils)";
            }
        }
        daemon = std::make_unique<PulseDaemon>();
        ASSERT_EQ(daemon->failure(), "");
        low_file = daemon->folder() / "low.wav";
        high_file = daemon->folder() / "high.wav";
        testing_support::write_tone_wav(low_file, low_tone, 30, rate);
        testing_support::write_tone_wav(high_file, high_tone, 30, rate);
    }

    void TearDown() override {
        children.clear();  // players and helpers go before their daemon
        daemon.reset();
    }

    // The returned reference stays valid when later calls grow the vector, because each child sits
    // behind its own unique_ptr. A player's output is discarded, as no capture option is set.
    TestChild& play(std::vector<std::string> argv) {
        TestChild::Options options;
        options.environment = daemon->client_environment();
        children.push_back(std::make_unique<TestChild>(TestChild::start(argv, options)));
        return *children.back();
    }

    // Both streams are piped: listen reads the sound from standard output, and the tests find the
    // helper's info lines on standard error.
    TestChild& start_helper(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), testing_support::helper_program_path());
        TestChild::Options options;
        options.capture_stdout = true;
        options.capture_stderr = true;
        options.environment = daemon->client_environment();
        children.push_back(std::make_unique<TestChild>(TestChild::start(arguments, options)));
        return *children.back();
    }

    // Reads the helper's stream until sound has lasted half a second (or
    // time runs out) and measures both tones over that half second.
    static ToneLevels listen(TestChild& helper, std::chrono::seconds limit = 12s) {
        std::vector<float> samples;
        std::vector<char> pending;
        std::size_t onset = 0;
        bool heard = false;
        const std::size_t window = rate / 2 * 2;  // half a second of stereo
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd watch{helper.stdout_fd(), POLLIN, 0};
            // Waking at least every 100 ms lets the loop see its deadline even when the helper
            // sends nothing.
            if (poll(&watch, 1, 100) <= 0) continue;
            char buffer[16384];
            const ssize_t count = read(helper.stdout_fd(), buffer, sizeof buffer);
            // End of stream means the helper has closed its output or ended; whatever was
            // collected is judged below.
            if (count <= 0) break;
            pending.insert(pending.end(), buffer, buffer + count);
            // A read can end in the middle of a float. With 10 bytes pending, two floats are taken
            // and the last 2 bytes wait for the next read.
            const std::size_t whole = pending.size() / sizeof(float);
            const std::size_t start = samples.size();
            samples.resize(start + whole);
            std::memcpy(samples.data() + start, pending.data(), whole * sizeof(float));
            pending.erase(pending.begin(),
                          pending.begin() + static_cast<std::ptrdiff_t>(whole * sizeof(float)));
            for (std::size_t index = start; !heard && index < samples.size(); ++index) {
                // The threshold passes over leading silence, so a player that starts late does not
                // dilute the measurement.
                if (std::abs(samples[index]) > 0.01f) {
                    heard = true;
                    // Rounding down to an even index keeps the window starting on a left sample.
                    // Sound first seen at index 1001 gives 1000 + 9600 = 10600, and the window is
                    // complete at 58600 samples.
                    onset = index - index % 2 + rate / 10 * 2;  // skip the first 100 ms
                }
            }
            if (heard && samples.size() >= onset + window) break;
        }
        ToneLevels levels;
        // Sound that began but did not fill the whole window counts as not heard, so the span
        // below cannot run past the samples.
        levels.heard = heard && samples.size() >= onset + window;
        if (!levels.heard) return levels;
        const auto channel =
            testing_support::first_channel(std::span<const float>(samples.data() + onset, window), 2);
        levels.low = testing_support::tone_power(channel, low_tone, rate);
        levels.high = testing_support::tone_power(channel, high_tone, rate);
        return levels;
    }

    std::unique_ptr<PulseDaemon> daemon;
    std::filesystem::path low_file;
    std::filesystem::path high_file;
    // Declared after the daemon, so even plain member destruction ends the children first.
    std::vector<std::unique_ptr<TestChild>> children;
};

// A 0.4 amplitude tone measures about 0.04; leakage of the other tone is far
// below a hundredth of that.
void expect_only(const ToneLevels& levels, double wanted_power, double unwanted_power) {
    // A failed assertion returns from this function only; the calling test carries on.
    ASSERT_TRUE(levels.heard) << "no sound reached standard output";
    EXPECT_GT(wanted_power, 0.01);
    EXPECT_LT(unwanted_power, wanted_power / 100)
        << "wanted " << wanted_power << ", unwanted " << unwanted_power;
}

// Both tones play into the same sink, so the high one can be kept out only by telling the two
// players apart by process.
TEST_F(AppAudioHelperPulse, CapturesTheTargetsToneAndNotAnotherProcesss) {
    TestChild& target = play({"paplay", low_file.string()});
    play({"paplay", high_file.string()});
    TestChild& helper = start_helper({"--format", "f32le", "--sample-rate", "48000", "--channels", "2",
                                      "--include-child-processes", "--pid", std::to_string(target.pid())});
    const ToneLevels levels = listen(helper);
    expect_only(levels, levels.low, levels.high);
    EXPECT_TRUE(
        helper.wait_for_stderr("info: pid=" + std::to_string(target.pid()) + " includeChildren=true", 2s))
        << helper.stderr_text();
}

// No format arguments are given, yet listen still decodes stereo floats at 48 kHz, so this test
// also depends on the helper's defaults matching that.
TEST_F(AppAudioHelperPulse, WithoutTheIncludeFlagCapturesEverythingButTheTargetTree) {
    TestChild& target = play({"paplay", low_file.string()});
    play({"paplay", high_file.string()});
    TestChild& helper = start_helper({"--pid", std::to_string(target.pid())});
    const ToneLevels levels = listen(helper);
    expect_only(levels, levels.high, levels.low);
    EXPECT_TRUE(helper.wait_for_stderr("includeChildren=false", 2s)) << helper.stderr_text();
}

TEST_F(AppAudioHelperPulse, FollowsAToneThatAChildOfTheTargetStartsLater) {
    // The shell stays the parent: "; true" keeps it from becoming paplay.
    TestChild& target = play({"sh", "-c", "sleep 1; paplay '" + low_file.string() + "'; true"});
    play({"paplay", high_file.string()});
    TestChild& helper = start_helper({"--include-child-processes", "--pid", std::to_string(target.pid())});
    // The high tone plays from the beginning, so it would be heard first if the helper took sound
    // from outside the shell's tree.
    ASSERT_TRUE(helper.wait_for_stderr("info: capture started", 10s)) << helper.stderr_text();
    const ToneLevels levels = listen(helper);
    expect_only(levels, levels.low, levels.high);
}

TEST_F(AppAudioHelperPulse, ClosingTheReadEndStopsInOrder) {
    TestChild& target = play({"paplay", low_file.string()});
    TestChild& helper = start_helper({"--include-child-processes", "--pid", std::to_string(target.pid())});
    // Hearing sound first proves the helper is writing, so that closing the pipe hits a live
    // stream.
    ASSERT_TRUE(listen(helper).heard);
    helper.close_stdout();
    // A helper killed by SIGPIPE would be reported as 128 + 13 = 141, so 0 shows that it handled
    // the closed pipe itself.
    EXPECT_EQ(helper.wait(10s), 0);
    EXPECT_NE(helper.stderr_text().find("info: capture stopped\n"), std::string::npos)
        << helper.stderr_text();
}

// Drains standard output on a thread, as the shell's reader does.
class Drain {
public:
    explicit Drain(int fd)
        : thread_([fd] {
              char buffer[16384];
              while (read(fd, buffer, sizeof buffer) > 0) {
              }
          }) {}
    // The join returns only once read reports end of stream or an error, so the writer has to be
    // gone before a Drain is destroyed.
    ~Drain() { thread_.join(); }

private:
    std::thread thread_;
};

// Sends the signal and measures until the child is reaped. A timeout gives an empty status and an
// unhandled SIGTERM gives 143, and both fail the comparison with 0. The wait polls every few
// milliseconds, which is fine against a bound of 1000 ms.
std::chrono::milliseconds time_to_exit_after(TestChild& helper, int signal_number) {
    const auto sent = std::chrono::steady_clock::now();
    helper.signal(signal_number);
    const auto status = helper.wait(10s);
    EXPECT_EQ(status, 0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
}

// The stop has to land within one 150 ms wait; the bound leaves room for a
// loaded machine while still catching a stop that is missed or retried forever.
constexpr auto stop_bound = 1000ms;

TEST_F(AppAudioHelperPulse, InterruptEndsCaptureWithinOneWait) {
    TestChild& target = play({"paplay", low_file.string()});
    TestChild& helper = start_helper({"--include-child-processes", "--pid", std::to_string(target.pid())});
    ASSERT_TRUE(helper.wait_for_stderr("info: capture started", 10s)) << helper.stderr_text();
    // Built in place because a Drain can be neither copied nor moved. It keeps the pipe empty, so
    // this test times a stop with a reader that keeps up.
    std::optional<Drain> drain(std::in_place, helper.stdout_fd());
    std::this_thread::sleep_for(500ms);
    const auto elapsed = time_to_exit_after(helper, SIGINT);
    // Joined after the helper has exited, when the pipe's write end is closed and the thread can
    // finish.
    drain.reset();
    EXPECT_LT(elapsed, stop_bound);
    std::cout << "[ helper ] stopped " << elapsed.count() << " ms after SIGINT\n";
    EXPECT_NE(helper.stderr_text().find("info: capture stopped\n"), std::string::npos)
        << helper.stderr_text();
}

TEST_F(AppAudioHelperPulse, TermEndsCaptureEvenWhileTheReaderStalls) {
    TestChild& target = play({"paplay", low_file.string()});
    TestChild& helper = start_helper({"--include-child-processes", "--pid", std::to_string(target.pid())});
    ASSERT_TRUE(helper.wait_for_stderr("info: capture started", 10s)) << helper.stderr_text();
    // Stereo floats at 48 kHz make 384000 bytes a second, so a default 64 KiB Linux pipe is full
    // in under 0.2 seconds and the signal arrives well into the stall.
    std::this_thread::sleep_for(1500ms);  // nobody reads: the pipe fills and the write blocks
    EXPECT_LT(time_to_exit_after(helper, SIGTERM), stop_bound);
    EXPECT_NE(helper.stderr_text().find("info: capture stopped\n"), std::string::npos)
        << helper.stderr_text();
}

}  // namespace
}  // namespace wrenhold::appaudio_helper
