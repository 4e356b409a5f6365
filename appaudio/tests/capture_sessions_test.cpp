// Capture sessions over real child processes: small shell scripts stand in
// for the helper.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <thread>

#include "appaudio/tests/capture_harness.hpp"

namespace wrenhold::appaudio::testing {
namespace {

// Collects 6 bits per character and emits a byte whenever at least 8 are pending. For "Zg==", Z is
// 25 and g is 32, giving 011001 100000; the first eight bits are 0x66, the letter f, and the four
// left over are dropped at the padding.
std::string decode_base64(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') {
            break;
        }
        auto value = alphabet.find(c);
        EXPECT_NE(value, std::string::npos) << "not base64: " << c;
        // Used bits are not cleared. They move up and fall off the unsigned 32-bit value, and the
        // 0xff mask below picks out only the byte that is due.
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<char>((bits >> count) & 0xff));
        }
    }
    return bytes;
}

class AppAudioCaptureSessions : public ::testing::Test {
protected:
    // Counts what has been recorded so far and does not wait, so a test that expects no further
    // event has to sleep before calling it.
    std::size_t count(const std::string& event, const std::string& capture_id = {}) const {
        return harness.windows.payloads(event, capture_id).size();
    }

    // Declared before the harness, which is built from it: members are constructed in this order
    // and destroyed in reverse.
    posix::PosixProcessLauncher launcher;
    CaptureHarness harness{launcher};
};

// App audio and system audio are reported separately, so a missing helper makes only the first
// unavailable. The refusal to start comes back as the result of the call and produces no event.
TEST_F(AppAudioCaptureSessions, WithoutAHelperNothingStartsAndNothingIsSent) {
    auto support = harness.call("desktop_audio_capture_support");
    EXPECT_EQ(support,
              Json::parse(R"({"platform":"linux","appAudio":{"available":false,"reason":"The Windows native )"
                          R"(application audio capture module is not bundled in this build."},)"
                          R"("systemAudio":{"available":true,"reason":null}})"));
    EXPECT_EQ(harness.start({{"sourceId", "window:5:0"}}),
              Json::parse(
                  R"({"ok":false,"reason":"unavailable","message":"Windows app audio capture helper is not )"
                  R"(available."})"));
    EXPECT_TRUE(harness.windows.events().empty());
}

TEST_F(AppAudioCaptureSessions, SupportNamesTheHelperFound) {
    harness.write_helper("exit 0");
    auto support = harness.call("desktop_audio_capture_support");
    EXPECT_EQ(support["appAudio"],
              (Json{{"available", true}, {"helperPath", harness.helper_path().string()}}));
}

TEST_F(AppAudioCaptureSessions, AnUncapturableSourceIsRefusedBeforeAnythingStarts) {
    // The script would leave a .ran file next to itself, so the absence of that file below shows
    // that the helper was not run.
    harness.write_helper("echo started >> \"$0.ran\"");
    EXPECT_EQ(
        harness.start({{"sourceId", "screen:0:0"}}),
        Json::parse(R"({"ok":false,"reason":"bad-source","message":"Selected app source did not include a )"
                    R"(capturable window id."})"));
    EXPECT_FALSE(std::filesystem::exists(harness.helper_path().string() + ".ran"));
    EXPECT_TRUE(harness.windows.events().empty());
}

TEST_F(AppAudioCaptureSessions, AHelperThatCannotStartIsReportedAsSpawnFailed) {
    // The file exists but has no execute permission, so the search succeeds and the launch is the
    // step that fails. Only the start of the message is compared, as the rest describes the
    // particular failure.
    harness.write_helper("exit 0", /*executable=*/false);
    auto result = harness.start({{"processId", 42}});
    EXPECT_EQ(result["ok"], false);
    EXPECT_EQ(result["reason"], "spawn-failed");
    EXPECT_TRUE(result["message"].get<std::string>().starts_with(
        "Failed to start Windows app audio capture helper: "))
        << result.dump();
    // A failed launch leaves neither a session nor an event behind, not even the start line.
    EXPECT_EQ(harness.running_sessions(), 0u);
    EXPECT_TRUE(harness.windows.events().empty());
}

TEST_F(AppAudioCaptureSessions, TwoSessionsRunAtOnceAndStopIndependently) {
    // $$ is the shell's process id, so each session writes a file of its own. exec then replaces
    // the shell with sleep, so the signal from a stop hits the sleeping process itself; a sleep
    // left behind as a child would keep the output pipes open.
    harness.write_helper("echo \"$@\" > \"$0.args.$$\"\nexec sleep 30");
    auto first = harness.start({{"sourceId", "window:123456:0"}});
    auto second = harness.start({{"sourceId", "window:9:0"}, {"processId", 77}});
    ASSERT_EQ(first["ok"], true) << first.dump();
    ASSERT_EQ(second["ok"], true) << second.dump();
    EXPECT_EQ(first["sampleRate"], 48000);
    EXPECT_EQ(first["channels"], 2);
    const auto first_id = first["captureId"].get<std::string>();
    const auto second_id = second["captureId"].get<std::string>();
    EXPECT_TRUE(first_id.starts_with("1700000000000-"));
    // The prefix "1700000000000-" is 14 characters long, so the counter starts at offset 14.
    EXPECT_EQ(std::stoull(second_id.substr(14)), std::stoull(first_id.substr(14)) + 1);
    EXPECT_EQ(harness.running_sessions(), 2u);

    // No wait is needed: the start line is expected to be recorded by the time start returns,
    // ahead of any helper output.
    auto first_status = harness.windows.payloads("app-audio-capture-status", first_id);
    ASSERT_FALSE(first_status.empty());
    EXPECT_EQ(
        first_status[0]["message"],
        "info: spawn helper=" + harness.helper_path().string() +
            " sourceId=window:123456:0 hwnd=123456 processId=null args=--format f32le --sample-rate 48000 "
            "--channels 2 --include-child-processes --hwnd 123456");
    auto second_status = harness.windows.payloads("app-audio-capture-status", second_id);
    ASSERT_FALSE(second_status.empty());
    EXPECT_TRUE(second_status[0]["message"].get<std::string>().ends_with(
        "sourceId=window:9:0 hwnd=9 processId=77 args=--format f32le --sample-rate 48000 --channels 2 "
        "--include-child-processes --pid 77"));

    // Each helper writes down its arguments before it settles; wait for both
    // so that the stops below cannot come first.
    std::vector<std::string> recorded_args;
    // Polls for up to about five seconds. The list is rebuilt on each pass, since a file seen
    // earlier would otherwise be counted twice, and a file that is created but still empty fails
    // getline and is left for the next pass.
    for (int attempt = 0; attempt < 500 && recorded_args.size() < 2; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        recorded_args.clear();
        for (const auto& entry : std::filesystem::directory_iterator(harness.helper_folder())) {
            if (entry.path().string().find(".args.") != std::string::npos) {
                std::ifstream in(entry.path());
                std::string line;
                if (std::getline(in, line)) {
                    recorded_args.push_back(line);
                }
            }
        }
    }
    // Directory order is unspecified. After sorting, the --hwnd line comes before the --pid line.
    std::sort(recorded_args.begin(), recorded_args.end());
    EXPECT_EQ(recorded_args,
              (std::vector<std::string>{
                  "--format f32le --sample-rate 48000 --channels 2 --include-child-processes --hwnd 123456",
                  "--format f32le --sample-rate 48000 --channels 2 --include-child-processes --pid 77"}));

    EXPECT_EQ(harness.stop(first_id), (Json{{"ok", true}}));
    // The answer to a stop does not say that the helper has ended; the stopped event does, so wait
    // for it before looking at the session count.
    ASSERT_TRUE(harness.windows.wait_for_stopped(first_id));
    // A helper ended by a signal has no exit code, so code is null and signal holds the number,
    // here 9 for SIGKILL.
    EXPECT_EQ(harness.windows.payloads("app-audio-capture-stopped", first_id)[0],
              (Json{{"captureId", first_id}, {"code", nullptr}, {"signal", 9}}));
    // The other session has to survive this stop: it still counts as running and has no stopped
    // event.
    EXPECT_EQ(harness.running_sessions(), 1u);
    EXPECT_EQ(count("app-audio-capture-stopped", second_id), 0u);

    EXPECT_EQ(harness.stop(second_id), (Json{{"ok", true}}));
    ASSERT_TRUE(harness.windows.wait_for_stopped(second_id));
    EXPECT_EQ(harness.running_sessions(), 0u);
}

TEST_F(AppAudioCaptureSessions, StopAcceptsAnyValueAndOnlyTheFirstStopOfASessionDoesAnything) {
    harness.write_helper("exec sleep 30");
    const auto id = harness.start({{"processId", 1}})["captureId"].get<std::string>();
    // null, an unknown id, a number and an object all get the same ok answer, and the running
    // session is untouched.
    for (const Json& other : {Json(nullptr), Json("no-such-id"), Json(5), Json::object()}) {
        EXPECT_EQ(harness.stop(other), (Json{{"ok", true}})) << other.dump();
    }
    EXPECT_EQ(harness.running_sessions(), 1u);

    EXPECT_EQ(harness.stop(id), (Json{{"ok", true}}));
    ASSERT_TRUE(harness.windows.wait_for_stopped(id));
    // The session has already ended, so this stop has nothing to do but still answers ok. The
    // count below would be 2 if it caused a second report.
    EXPECT_EQ(harness.stop(id), (Json{{"ok", true}}));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // several exit polls
    EXPECT_EQ(count("app-audio-capture-stopped"), 1u);
}

TEST_F(AppAudioCaptureSessions, AHelperEndingOnItsOwnIsReportedOnceWithItsExitCode) {
    harness.write_helper("echo 'error: audio client activation failed hr=0x00000000' >&2\nexit 3");
    const auto id = harness.start({{"processId", 1}})["captureId"].get<std::string>();
    ASSERT_TRUE(harness.windows.wait_for_stopped(id));
    // The reverse of the killed case: a normal exit fills code and leaves signal null.
    EXPECT_EQ(harness.windows.payloads("app-audio-capture-stopped", id)[0],
              (Json{{"captureId", id}, {"code", 3}, {"signal", nullptr}}));
    EXPECT_EQ(harness.running_sessions(), 0u);

    // A late stop finds nothing, and the waiter does not report twice.
    EXPECT_EQ(harness.stop(id), (Json{{"ok", true}}));
    // The exit and the stderr text are reported independently, so the text may arrive after the
    // stopped event. Two status events are expected: the start line at index 0 and the error text
    // at index 1.
    ASSERT_TRUE(harness.windows.wait_until([&](const std::vector<RecordedEvent>& all) {
        return select_payloads(all, "app-audio-capture-status", id).size() == 2;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(count("app-audio-capture-stopped", id), 1u);
    EXPECT_EQ(harness.windows.payloads("app-audio-capture-status", id)[1]["message"],
              "error: audio client activation failed hr=0x00000000\n");
}

TEST_F(AppAudioCaptureSessions, AHelperKilledFromOutsideReportsTheSignal) {
    // exec keeps the process id, so the number written by the shell is also that of the sleep that
    // replaces it.
    harness.write_helper("echo $$ > \"$0.pid\"\nexec sleep 30");
    const auto id = harness.start({{"processId", 1}})["captureId"].get<std::string>();
    const auto pid_file = harness.helper_path().string() + ".pid";
    int pid = 0;
    // Polls for about two seconds at most. While the file is missing or empty, pid stays 0 and the
    // loop goes on.
    for (int i = 0; i < 200 && pid == 0; ++i) {
        std::ifstream(pid_file) >> pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // This has to stop the test, because kill with pid 0 would signal the whole process group, the
    // test program included.
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(harness.windows.wait_for_stopped(id));
    // SIGTERM differs from the 9 that a stop produces, so the event must carry the signal that
    // really ended the helper.
    EXPECT_EQ(harness.windows.payloads("app-audio-capture-stopped", id)[0],
              (Json{{"captureId", id}, {"code", nullptr}, {"signal", SIGTERM}}));
}

TEST_F(AppAudioCaptureSessions, DataChunksDecodeBackToTheBytesWrittenInWholeFrames) {
    // 300003 bytes: many reads of up to 32768, and 3 trailing bytes that
    // never make a frame.
    std::string written(300003, '\0');
    // The fixed seed gives the same bytes on every run, so a mismatch can be reproduced.
    std::mt19937 random(7);
    for (auto& byte : written) {
        byte = static_cast<char>(random());
    }
    const auto data_file = harness.temp.path() / "samples.raw";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // helper reads it.
    std::ofstream(data_file, std::ios::binary) << written;
    // Two writes with a pause, so a read can end in the middle of a frame.
    harness.write_helper("head -c 1001 '" + data_file.string() + "'\nsleep 0.1\ntail -c +1002 '" +
                         data_file.string() + "'\nexit 0");
    // The first write is 1001 bytes, which is 125 frames of 8 and one byte over. tail counts from
    // one, so +1002 continues with the very next byte and nothing is lost or repeated.
    const auto id = harness.start({{"processId", 1}})["captureId"].get<std::string>();
    ASSERT_TRUE(harness.windows.wait_for_stopped(id));
    std::string received;
    ASSERT_TRUE(harness.windows.wait_until([&](const std::vector<RecordedEvent>& all) {
        // The predicate may run several times, each time over the full event list, so the result
        // has to be built again from empty.
        received.clear();
        for (const auto& e : all) {
            if (e.name == "app-audio-capture-data") {
                auto chunk = decode_base64(e.payload["chunkBase64"].get<std::string>());
                // A frame is two channels of 4-byte floats, 8 bytes in all.
                EXPECT_EQ(chunk.size() % 8, 0u);
                EXPECT_FALSE(chunk.empty());
                received += chunk;
            }
        }
        // 300003 bytes hold 37500 whole frames, which is 300000 bytes.
        return received.size() >= 300000;
    }));
    // Comparing the joined bytes also proves that the chunks arrived in order, with none missing
    // or sent twice.
    EXPECT_EQ(received, written.substr(0, 300000));
    EXPECT_EQ(harness.windows.payloads("app-audio-capture-stopped", id)[0]["code"], 0);
}

TEST_F(AppAudioCaptureSessions, EveryStderrReadReachesThePageAsStatus) {
    harness.write_helper(
        "printf 'info: pid=1 includeChildren=true\\n' >&2\nsleep 0.2\n"
        "printf 'info: capture started sampleRate=48000 channels=2\\n' >&2\nsleep 0.2\n"
        "printf 'info: capture stopped\\n' >&2\nexit 0");
    const auto id = harness.start({{"processId", 1}})["captureId"].get<std::string>();
    ASSERT_TRUE(harness.windows.wait_for_stopped(id));
    std::string joined;
    // How the helper's writes fall into reads depends on timing, so the texts are joined and
    // compared as one. Index 0 is the start line and is skipped.
    ASSERT_TRUE(harness.windows.wait_until([&](const std::vector<RecordedEvent>& all) {
        auto statuses = select_payloads(all, "app-audio-capture-status", id);
        joined.clear();
        for (std::size_t i = 1; i < statuses.size(); ++i) {
            joined += statuses[i]["message"].get<std::string>();
        }
        return joined.ends_with("info: capture stopped\n");
    }));
    EXPECT_EQ(joined,
              "info: pid=1 includeChildren=true\ninfo: capture started sampleRate=48000 channels=2\n"
              "info: capture stopped\n");
    // The start line plus at least one read; the exact one-event-per-read
    // mapping is pinned by the scripted reader tests, free of timing.
    EXPECT_GE(count("app-audio-capture-status", id), 2u);
}

TEST_F(AppAudioCaptureSessions, AfterTheExitCleanUpSessionsNoLongerReachTheShell) {
    // The stderr text and the exit are due about 0.3 seconds after the start, which is after the
    // clean-up has run but well within the 0.6 seconds waited below. If sessions still reported,
    // both would show up in the counts.
    harness.write_helper("sleep 0.3\necho late >&2\nexit 5");
    const auto id = harness.start({{"processId", 1}})["captureId"].get<std::string>();
    harness.cleanup.run();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(count("app-audio-capture-stopped", id), 0u);
    EXPECT_EQ(count("app-audio-capture-status", id), 1u);  // only the start line
}

}  // namespace
}  // namespace wrenhold::appaudio::testing
