// What each single pipe read of a session turns into, with a scripted child.
#include <gtest/gtest.h>

#include <algorithm>

#include "appaudio/base64.hpp"
#include "appaudio/tests/capture_harness.hpp"

namespace wrenhold::appaudio::testing {
namespace {

using namespace std::string_literals;

// Runs one session over a scripted child. The constructor starts the session at once, so a test
// has to fill in the child's reads and exit status before handing it over.
struct ScriptedSession {
    explicit ScriptedSession(std::unique_ptr<ScriptedChild> child)
        : launcher(std::move(child)), harness(launcher) {
        // The file only has to exist so that the search finds it. The launch goes to the scripted
        // launcher, and this script is not what produces the output.
        harness.write_helper("exit 0");
        auto started = harness.start({{"processId", 7}});
        // If the start was refused there is no captureId, and value() then gives an empty id where
        // a plain lookup and conversion would throw.
        capture_id = started.value("captureId", "");
    }

    // Waits for the stopped event and for both readers to drain.
    void wait_until_drained(std::size_t status_events, std::size_t data_events) {
        // A failed ASSERT leaves only this method, not the calling test, so the tests check the
        // counts again themselves.
        ASSERT_TRUE(harness.windows.wait_until([&](const std::vector<RecordedEvent>& all) {
            std::size_t status = 0, data = 0, stopped = 0;
            for (const auto& e : all) {
                status += e.name == "app-audio-capture-status";
                data += e.name == "app-audio-capture-data";
                stopped += e.name == "app-audio-capture-stopped";
            }
            // The two counts are minimums, because events may go on arriving between checks, but
            // stopped must be exactly one.
            return status >= status_events && data >= data_events && stopped == 1;
        }));
    }

    // Includes the start line, so the helper's own output begins at index 1.
    std::vector<std::string> status_messages() {
        std::vector<std::string> messages;
        for (const auto& payload : harness.windows.payloads("app-audio-capture-status")) {
            messages.push_back(payload["message"].get<std::string>());
        }
        return messages;
    }

    std::vector<std::string> chunks() {
        std::vector<std::string> texts;
        for (const auto& payload : harness.windows.payloads("app-audio-capture-data")) {
            EXPECT_EQ(payload["captureId"], capture_id);
            texts.push_back(payload["chunkBase64"].get<std::string>());
        }
        return texts;
    }

    // The harness is built from the launcher, so the launcher must be declared first whatever the
    // order in the initializer list.
    ScriptedLauncher launcher;
    CaptureHarness harness;
    std::string capture_id;
};

TEST(AppAudioSessionReaders, EachStderrReadIsOneStatusEventUnsplitAndUntrimmed) {
    auto child = std::make_unique<ScriptedChild>();
    child->stderr_reads = {
        "info: capture format 48000 Hz 2 ch 32 bit float\r\ninfo: capture started sampleRate=48000 "
        "channels=2\r\n"s,
        "warn: half a li"s, "ne\r\n"s, "bad \xff byte"s};
    ScriptedSession session(std::move(child));
    // Five status events: the start line and one for each of the four reads.
    session.wait_until_drained(5, 0);
    auto messages = session.status_messages();
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_TRUE(messages[0].starts_with("info: spawn helper="));
    EXPECT_EQ(messages[1],
              "info: capture format 48000 Hz 2 ch 32 bit float\r\ninfo: capture started sampleRate=48000 "
              "channels=2\r\n");
    EXPECT_EQ(messages[2], "warn: half a li");
    EXPECT_EQ(messages[3], "ne\r\n");
    // 0xff can never occur in UTF-8, so it is replaced by U+FFFD, whose encoding is ef bf bd. The
    // text around it stays as it was.
    EXPECT_EQ(messages[4], "bad \xef\xbf\xbd byte");
}

TEST(AppAudioSessionReaders, StdoutReadsBecomeChunksOfWholeFrames) {
    auto child = std::make_unique<ScriptedChild>();
    // Each read has its own fill byte, so the expected chunks show which read every byte came
    // from.
    child->stdout_reads = {std::string(3843, '\x01'), std::string(5, '\x02'), std::string(3, '\x03'),
                           std::string(4, '\x04')};
    ScriptedSession session(std::move(child));
    session.wait_until_drained(1, 2);
    // 3843 bytes give 3840 and keep 3; 5 more complete one frame; 3 are not a
    // frame yet; the 4 after them make 7, still no frame, and end with the pipe.
    EXPECT_EQ(session.chunks(),
              (std::vector<std::string>{base64_encode(std::string(3840, '\x01')),
                                        base64_encode("\x01\x01\x01\x02\x02\x02\x02\x02"s)}));
}

TEST(AppAudioSessionReaders, ReadErrorsAreReportedOnceAndEndOnlyThatReader) {
    auto child = std::make_unique<ScriptedChild>();
    // The 8 bytes after the error would make a second chunk if the reader carried on, which the
    // chunk count below rules out.
    child->stdout_reads = {std::string(8, '\0'), Result<std::string>(fail("broken pipe")),
                           std::string(8, '\0')};
    child->stderr_reads = {Result<std::string>(fail("bad descriptor")), "never read"s};
    child->exit_status = {.code = 0, .signal = std::nullopt};
    // Ownership moves to the session on the next line; this pointer only observes the child, and
    // is used while the session is still running.
    auto* scripted = child.get();
    ScriptedSession session(std::move(child));
    // Both readers stop at their error, so the scripted child still holds the
    // reads after it; end it by hand and let the waiter report.
    ASSERT_TRUE(session.harness.windows.wait_until([](const std::vector<RecordedEvent>& all) {
        // Three status events: the start line and one error from each reader.
        return std::count_if(all.begin(), all.end(), [](const RecordedEvent& e) {
                   return e.name == "app-audio-capture-status";
               }) == 3;
    }));
    EXPECT_EQ(session.chunks().size(), 1u);
    auto messages = session.status_messages();
    ASSERT_EQ(messages.size(), 3u);
    // The readers run independently, so their errors may come in either order and are looked up by
    // text, not by index.
    EXPECT_TRUE(std::count(messages.begin(), messages.end(), "error: stdout read failed: broken pipe"));
    EXPECT_TRUE(std::count(messages.begin(), messages.end(), "error: stderr read failed: bad descriptor"));
    scripted->drop_unread();
    EXPECT_TRUE(session.harness.windows.wait_for_stopped(session.capture_id));
}

TEST(AppAudioSessionReaders, StartsTheHelperWithNullInputAndPipedOutput) {
    // Without any scripted reads the child has nothing to deliver, so the session can end by
    // itself, and the last line waits for that.
    auto child = std::make_unique<ScriptedChild>();
    ScriptedSession session(std::move(child));
    ASSERT_EQ(session.launcher.specs.size(), 1u);
    const auto& spec = session.launcher.specs[0];
    EXPECT_EQ(spec.program, session.harness.helper_path().string());
    EXPECT_EQ(spec.stdin_mode, platform::StreamMode::Null);
    EXPECT_EQ(spec.stdout_mode, platform::StreamMode::Pipe);
    EXPECT_EQ(spec.stderr_mode, platform::StreamMode::Pipe);
    EXPECT_TRUE(session.harness.windows.wait_for_stopped(session.capture_id));
}

}  // namespace
}  // namespace wrenhold::appaudio::testing
