/*
 * Drives the capture loop without an audio device by replacing its three collaborators: a source
 * that plays back a script, an output that collects bytes and a log that collects lines. Each test
 * scripts a few wake-ups, runs the loop to its end on the test's own thread, and then checks the
 * end reason, the bytes written and the packets released. The source and the loop share the
 * fixture's stop flag, and an exhausted script sets it, so a loop that honours the flag comes to
 * an end.
 */
#include "core/capture_loop.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <vector>

namespace wrenhold::appaudio_helper {
namespace {

// The frame count is separate from the samples so that a packet can claim frames without carrying
// data, or carry data that its silent flag says to disregard.
struct ScriptedPacket {
    std::vector<float> samples;  // stereo float, as requested from the engine
    std::uint32_t frames = 0;
    bool silent = false;
};

// One wake-up of the capture thread: how the wait ends and what is queued.
struct Wakeup {
    WaitOutcome outcome = WaitOutcome::ready;
    std::deque<ScriptedPacket> packets;
    bool stop_during_wait = false;
};

// Plays one Wakeup per wait. The loop is expected to ask for the next size, fetch and release
// until the size is 0, and only then to wait again. The stop flag is held by reference and must
// outlive the source.
class ScriptedSource final : public PacketSource {
public:
    ScriptedSource(std::deque<Wakeup> script, std::atomic<bool>& stop)
        : script_(std::move(script)), stop_(stop) {}

    WaitOutcome wait_for_packets(std::chrono::milliseconds timeout) override {
        ++waits;
        EXPECT_EQ(timeout, std::chrono::milliseconds(150));
        // Packets left over at this point would be lost when the next wake-up replaces the current
        // one, so an early wait counts as a test failure.
        if (!current_.packets.empty()) ADD_FAILURE() << "waited before draining every packet";
        if (script_.empty()) {
            stop_ = true;  // the run is over: behave like a stop request
            return WaitOutcome::timed_out;
        }
        current_ = std::move(script_.front());
        script_.pop_front();
        if (current_.stop_during_wait) stop_ = true;
        return current_.outcome;
    }
    std::string wait_failure_line() const override { return "error: wait failed in test"; }
    SourceCall next_packet_size(std::uint32_t& frames) override {
        // Calls are counted from 1, so the default of -1 matches none of them, and fail_size_call
        // = 2 lets one packet through first.
        if (++size_calls == fail_size_call) return SourceCall::failure("warn: size failed in test");
        // Zero means that nothing is queued, so a scripted packet with zero frames is reported as
        // 1 to keep it from looking like the end of the queue.
        frames = current_.packets.empty() ? 0 : std::max<std::uint32_t>(current_.packets.front().frames, 1);
        return SourceCall::success();
    }
    SourceCall get_buffer(CapturedPacket& packet) override {
        if (fail_get_buffer) return SourceCall::failure("warn: GetBuffer failed in test");
        // The packet moves into a member because the loop receives only a pointer to its samples;
        // that pointer stays valid until the next fetch.
        fetched = std::move(current_.packets.front());
        current_.packets.pop_front();
        packet.data =
            fetched.samples.empty() ? nullptr : reinterpret_cast<const std::uint8_t*>(fetched.samples.data());
        packet.frames = fetched.frames;
        packet.silent = fetched.silent;
        return SourceCall::success();
    }
    void release_buffer(std::uint32_t frames) override { released.push_back(frames); }
    // The block size of 8 bytes is 2 channels of 4-byte floats, matching the layout of the
    // scripted samples.
    SourceFormat format() const override { return {format_tag_ieee_float, 2, 8, false}; }

    int waits = 0;
    int size_calls = 0;
    int fail_size_call = -1;
    bool fail_get_buffer = false;
    std::vector<std::uint32_t> released;

private:
    std::deque<Wakeup> script_;
    Wakeup current_;
    ScriptedPacket fetched;
    std::atomic<bool>& stop_;
};

class RecordingOutput final : public SampleOutput {
public:
    bool write_all(std::span<const std::byte> data) override {
        // Failed attempts count too, which lets a test tell a single failed write from a retry.
        ++writes;
        if (fail) return false;
        bytes.insert(bytes.end(), data.begin(), data.end());
        return true;
    }
    std::vector<float> floats() const {
        std::vector<float> values(bytes.size() / sizeof(float));
        // Copying the bytes avoids reading floats through a pointer to byte storage.
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
        return values;
    }
    std::vector<std::byte> bytes;
    int writes = 0;
    bool fail = false;
};

class RecordingLog final : public DiagnosticLog {
public:
    void line(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// Builds a stereo packet, so the number of samples should be even. The frame count is taken before
// the move empties the vector.
ScriptedPacket audible(std::vector<float> samples) {
    const auto frames = static_cast<std::uint32_t>(samples.size() / 2);
    return {std::move(samples), frames, false};
}

class AppAudioHelperCaptureLoop : public testing::Test {
protected:
    // Reserves the buffer as the loop's caller would, then runs with 2 output channels, the same
    // as the source, so samples pass through in their original order.
    CaptureEnd run(ScriptedSource& source) {
        samples.reserve(sample_buffer_reserve(48000, 2));
        return run_capture_loop(source, output, log, stop, 2, samples);
    }
    std::atomic<bool> stop{false};
    RecordingOutput output;
    RecordingLog log;
    std::vector<float> samples;
};

// 480 frames x 2 channels x 4 bytes give 3840 bytes. A silent packet still has to be released with
// its full frame count.
TEST_F(AppAudioHelperCaptureLoop, SilentPacketOf480StereoFramesWrites3840ZeroBytes) {
    // Garbage behind a silent packet must not leak out.
    ScriptedPacket silent{std::vector<float>(960, 0.7f), 480, true};
    ScriptedSource source({Wakeup{WaitOutcome::ready, {silent}}}, stop);
    EXPECT_EQ(run(source), CaptureEnd::stop_requested);
    ASSERT_EQ(output.bytes.size(), 3840u);
    for (const std::byte value : output.bytes) ASSERT_EQ(value, std::byte{0});
    EXPECT_EQ(source.released, (std::vector<std::uint32_t>{480}));
}

// Empty samples make the source hand out a null data pointer although the packet is not flagged
// silent. The 100 frames must still appear in the output, or later audio would move forward in
// time.
TEST_F(AppAudioHelperCaptureLoop, PacketWithoutDataStillKeepsTheTimeline) {
    ScriptedSource source({Wakeup{WaitOutcome::ready, {ScriptedPacket{{}, 100, false}}}}, stop);
    run(source);
    EXPECT_EQ(output.bytes.size(), 100u * 2 * 4);
}

// The first wake-up times out with nothing queued, which must not end the loop. The second holds
// two packets of different length, so the order of both bytes and releases shows that they were
// drained one by one.
TEST_F(AppAudioHelperCaptureLoop, DrainsEveryWaitingPacketBeforeWaitingAgain) {
    ScriptedSource source(
        {Wakeup{WaitOutcome::timed_out, {}},
         Wakeup{WaitOutcome::ready, {audible({0.1f, 0.2f}), audible({0.3f, 0.4f, 0.5f, 0.6f})}},
         Wakeup{WaitOutcome::ready, {audible({0.7f, 0.8f})}}},
        stop);
    EXPECT_EQ(run(source), CaptureEnd::stop_requested);
    EXPECT_EQ(output.floats(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(source.released, (std::vector<std::uint32_t>{1, 2, 1}));
    EXPECT_EQ(source.waits, 4);  // three scripted wake-ups and the one that ends the run
    EXPECT_TRUE(log.lines.empty());
}

// The wait reports ready and a packet is queued, but the flag was set in the meantime. The loop
// has to check it between waiting and fetching, hence no write at all.
TEST_F(AppAudioHelperCaptureLoop, StopDuringAWaitEndsBeforeFetching) {
    ScriptedSource source({Wakeup{WaitOutcome::ready, {audible({0.1f, 0.2f})}, true}}, stop);
    EXPECT_EQ(run(source), CaptureEnd::stop_requested);
    EXPECT_EQ(output.writes, 0);
    EXPECT_EQ(source.waits, 1);
}

// The first packet is released although its write failed, and the second is never fetched. The log
// stays empty because a reader going away is a normal way for capture to end.
TEST_F(AppAudioHelperCaptureLoop, FailedWriteReleasesThePacketAndEnds) {
    output.fail = true;
    ScriptedSource source({Wakeup{WaitOutcome::ready, {audible({0.1f, 0.2f}), audible({0.3f, 0.4f})}}}, stop);
    EXPECT_EQ(run(source), CaptureEnd::write_failed);
    EXPECT_EQ(output.writes, 1);
    EXPECT_EQ(source.released, (std::vector<std::uint32_t>{1}));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AppAudioHelperCaptureLoop, FailedWaitIsReported) {
    ScriptedSource source({Wakeup{WaitOutcome::failed, {}}}, stop);
    EXPECT_EQ(run(source), CaptureEnd::wait_failed);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"error: wait failed in test"}));
}

// Compare with the next test: the end reason is the same, but a failure on the first query after a
// wait is logged.
TEST_F(AppAudioHelperCaptureLoop, FirstSizeQueryFailureIsReported) {
    ScriptedSource source({Wakeup{WaitOutcome::ready, {audible({0.1f, 0.2f})}}}, stop);
    source.fail_size_call = 1;
    EXPECT_EQ(run(source), CaptureEnd::packet_size_failed);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"warn: size failed in test"}));
    EXPECT_EQ(output.writes, 0);
}

// The second query comes after one packet has been handled. Its failure ends the loop without a
// log line, and the packet already written stays in the output.
TEST_F(AppAudioHelperCaptureLoop, SizeQueryFailureAfterAPacketEndsQuietly) {
    ScriptedSource source({Wakeup{WaitOutcome::ready, {audible({0.1f, 0.2f}), audible({0.3f, 0.4f})}}}, stop);
    source.fail_size_call = 2;
    EXPECT_EQ(run(source), CaptureEnd::packet_size_failed);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(output.writes, 1);
}

// The size query succeeds and the fetch fails, which gives an end reason of its own along with the
// source's message.
TEST_F(AppAudioHelperCaptureLoop, FetchFailureIsReported) {
    ScriptedSource source({Wakeup{WaitOutcome::ready, {audible({0.1f, 0.2f})}}}, stop);
    source.fail_get_buffer = true;
    EXPECT_EQ(run(source), CaptureEnd::buffer_failed);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"warn: GetBuffer failed in test"}));
}

// An unchanged data pointer shows that the vector never reallocated. The last packet needs 9600 x
// 2 = 19200 samples, exactly the reserve, so a smaller reserve would move the storage and fail
// here.
TEST_F(AppAudioHelperCaptureLoop, ReservedBufferIsReused) {
    std::deque<ScriptedPacket> packets;
    for (int index = 0; index < 5; ++index) packets.push_back(audible(std::vector<float>(960, 0.25f)));
    packets.push_back(ScriptedPacket{{}, 9600, true});  // a full 200 ms of silence
    ScriptedSource source({Wakeup{WaitOutcome::ready, packets}}, stop);
    samples.reserve(sample_buffer_reserve(48000, 2));
    // Taken after the reserve and before the loop, since the reserve itself may move the storage.
    const float* storage = samples.data();
    run_capture_loop(source, output, log, stop, 2, samples);
    EXPECT_EQ(samples.data(), storage);
    EXPECT_EQ(sample_buffer_reserve(48000, 2), 19200u);
}

}  // namespace
}  // namespace wrenhold::appaudio_helper
