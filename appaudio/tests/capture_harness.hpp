/*
 * Provides the test support for the capture commands: a window shell that records events, a
 * harness that wires the commands to fakes, and a scripted child with its launcher. A test builds
 * the harness over a launcher, writes a helper script or queues reads, calls start, and then waits
 * on the recorded events, which can arrive from other threads. The recorder and the scripted child
 * each guard their data with their own mutex. The helper search sees only the harness's scratch
 * folder, so a helper installed on the machine is not picked up.
 */
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "appaudio/appaudio_commands.hpp"
#include "shell/tests/fakes.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::appaudio::testing {

using shell::Json;
using shell::testing::RecordedEvent;

// The payloads of one event, optionally of one capture only.
inline std::vector<Json> select_payloads(const std::vector<RecordedEvent>& all, const std::string& event,
                                         const std::string& capture_id = {}) {
    std::vector<Json> found;
    for (const auto& recorded : all) {
        if (recorded.name == event &&
            (capture_id.empty() || recorded.payload.value("captureId", "") == capture_id)) {
            found.push_back(recorded.payload);
        }
    }
    return found;
}

// Records events from any thread and lets a test wait for them.
class RecordingWindowShell : public shell::testing::FakeWindowShell {
public:
    void send_event(const std::string& event, const Json& payload) override {
        {
            // The lock ends before notify_all, so a woken waiter does not run straight into a
            // mutex that is still held.
            std::lock_guard lock(mutex_);
            recorded_.push_back({event, payload});
        }
        changed_.notify_all();
    }

    std::vector<RecordedEvent> events() const {
        // The list is copied under the lock, so a test can walk it while events keep arriving.
        std::lock_guard lock(mutex_);
        return recorded_;
    }

    std::vector<Json> payloads(const std::string& event, const std::string& capture_id = {}) const {
        return select_payloads(events(), event, capture_id);
    }

    // Waits until `done` holds for the recorded events, or the time is up.
    // `done` runs under the recorder's lock: it must use only its argument.
    bool wait_until(const std::function<bool(const std::vector<RecordedEvent>&)>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        std::unique_lock lock(mutex_);
        // The predicate is checked before the first wait, so events recorded earlier count. When
        // the limit passes, the result is the predicate's last value.
        return changed_.wait_for(lock, limit, [&] { return done(recorded_); });
    }

    bool wait_for_stopped(const std::string& capture_id) const {
        return wait_until([&](const std::vector<RecordedEvent>& all) {
            for (const auto& recorded : all) {
                // The name is tested first because only stopped events are sure to carry the id:
                // operator[] on a const object requires the key to exist.
                if (recorded.name == "app-audio-capture-stopped" &&
                    recorded.payload["captureId"] == capture_id) {
                    return true;
                }
            }
            return false;
        });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<RecordedEvent> recorded_;
};

// The capture commands over real or scripted processes, with the helper
// searched for only in a scratch folder.
class CaptureHarness {
public:
    // Members are initialized in the order they are declared, not in the order of this list: state
    // comes after the folders and clock it is built from, and before context, which dereferences
    // it.
    explicit CaptureHarness(platform::ProcessLauncher& launcher)
        : folders(temp.path()),
          state(std::move(shell::create_app_state(folders, clock).value())),
          context{*state, windows, {launcher, folders, startup, links, environment, clock}, cleanup} {
        AppAudioOptions options;
        options.profile = linux_helper_profile();
        // The folder is captured as a copy. Only the executable base is set, and the plain file
        // name is the first layout, so helper_path() is the first path tried.
        options.search_folders = [bin = helper_folder()] { return SearchFolders{.executable = bin}; };
        // Shorter than the default of 200 ms, so tests see an exit sooner.
        options.exit_poll_interval = std::chrono::milliseconds(20);
        register_appaudio_commands(table, context, std::move(options));
    }

    std::filesystem::path helper_folder() const { return temp.path() / "bin"; }
    std::filesystem::path helper_path() const { return helper_folder() / "WrenholdAppAudioCapture"; }

    // A shell script standing in for the helper.
    void write_helper(const std::string& body, bool executable = true) const {
        std::filesystem::create_directories(helper_folder());
        // The temporary stream closes at the end of this statement. That has to come before the
        // script is run, since Linux refuses to execute a file that is still open for writing.
        std::ofstream(helper_path()) << "#!/bin/sh\n" << body << '\n';
        ::chmod(helper_path().c_str(), executable ? 0755 : 0644);
    }

    Json call(const std::string& name, const Json& args = Json::object()) {
        // The responder writes to this local through a reference, so the command has to answer
        // before call returns.
        std::optional<shell::Reply> reply;
        table.dispatch(name, args, shell::Responder(name, [&](const shell::Reply& r) { reply = r; }),
                       workers);
        // EXPECT_TRUE records a failure but carries on, so the return below must cope with a
        // missing or rejected reply and gives null JSON.
        EXPECT_TRUE(reply && reply->ok())
            << name << " rejected: " << (reply ? reply->error().message : "no answer");
        return reply && reply->ok() ? reply->value() : Json();
    }

    Json start(const Json& opts) { return call("app_audio_capture_start", {{"opts", opts}}); }
    Json stop(const Json& capture_id) { return call("app_audio_capture_stop", {{"captureId", capture_id}}); }

    std::size_t running_sessions() {
        // Session threads may change the table at the same time, so the count is taken under the
        // table's lock.
        std::lock_guard lock(state->capture_sessions.mutex);
        return state->capture_sessions.entries.size();
    }

    // Declaration order matters for teardown as well: members are destroyed in reverse, so the
    // command table and context go before the state, windows and fakes they refer to, and the
    // scratch folder goes last.
    shell::testing::TempDir temp;
    shell::testing::FakeFolders folders;
    shell::testing::FakeClock clock;
    RecordingWindowShell windows;
    shell::testing::FakeStartup startup;
    shell::testing::FakeLinks links;
    shell::testing::FakeEnvironment environment;
    shell::ExitCleanup cleanup;
    shell::testing::InlineWorkers workers;
    std::unique_ptr<shell::AppState> state;
    shell::ShellContext context;
    shell::CommandTable table;
};

// A child whose pipe reads and exit are scripted, to pin down what each
// single read turns into.
class ScriptedChild : public platform::ChildProcess {
public:
    // Each entry answers one read call: a text is handed over as that read's bytes, an error as
    // its failure. Fill both queues before the child is spawned, because a test writing to them
    // directly does not hold the lock that the readers use.
    std::deque<Result<std::string>> stdout_reads;
    std::deque<Result<std::string>> stderr_reads;
    platform::ExitStatus exit_status{.code = 0, .signal = std::nullopt};

    int pid() const override { return 4242; }
    Result<std::size_t> read_stdout(std::span<char> buffer) override { return next(stdout_reads, buffer); }
    Result<std::size_t> read_stderr(std::span<char> buffer) override { return next(stderr_reads, buffer); }
    Status write_stdin(std::span<const char>) override { return fail("no stdin"); }
    void close_stdin() override {}
    // Ends once both pipes are drained, like a helper that wrote and left.
    std::optional<platform::ExitStatus> try_wait() override {
        std::lock_guard lock(mutex_);
        // A read counts as drained as soon as it is taken from the queue, which can be before its
        // listener has handled it.
        if (stdout_reads.empty() && stderr_reads.empty()) {
            return exit_status;
        }
        return std::nullopt;
    }
    platform::ExitStatus wait() override { return exit_status; }
    // Reports success but leaves the queues alone, so try_wait still sees a running child;
    // drop_unread is what makes it end early.
    Status terminate() override { return Ok{}; }
    void drop_unread() {
        std::lock_guard lock(mutex_);
        stdout_reads.clear();
        stderr_reads.clear();
    }

private:
    Result<std::size_t> next(std::deque<Result<std::string>>& reads, std::span<char> buffer) {
        std::lock_guard lock(mutex_);
        // A read of 0 bytes means a closed pipe, so an exhausted script looks like a helper that
        // has shut its output.
        if (reads.empty()) {
            return std::size_t{0};
        }
        auto read = std::move(reads.front());
        reads.pop_front();
        if (!read) {
            return read.error();
        }
        // A scripted text has to fit the reader's buffer, since it is copied as one read and not
        // split over several.
        EXPECT_LE(read->size(), buffer.size());
        std::copy(read->begin(), read->end(), buffer.begin());
        return read->size();
    }

    std::mutex mutex_;
};

// Hands out its one prepared child on the first spawn and fails each later one. The spec is
// recorded before that check, so specs also counts the refused attempts.
class ScriptedLauncher : public platform::ProcessLauncher {
public:
    explicit ScriptedLauncher(std::unique_ptr<ScriptedChild> child) : child_(std::move(child)) {}
    Result<std::unique_ptr<platform::ChildProcess>> spawn(const platform::ProcessSpec& spec) override {
        specs.push_back(spec);
        if (!child_) {
            return fail("already started");
        }
        // Moving the child out leaves child_ null, which is how the next spawn knows that it was
        // already started.
        return std::unique_ptr<platform::ChildProcess>(std::move(child_));
    }
    std::vector<platform::ProcessSpec> specs;

private:
    std::unique_ptr<ScriptedChild> child_;
};

}  // namespace wrenhold::appaudio::testing
