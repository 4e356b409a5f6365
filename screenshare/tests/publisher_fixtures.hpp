/*
 * Lets publisher tests run the command host as a child process and wait for what it reports.
 * HostSession writes one JSON command per line to the child's stdin, while its reader thread
 * parses stdout lines and files events and replies alike in an EventLog, which the test thread
 * waits on or copies from. Replies go under names such as "reply:1", so one log serves both. The
 * free functions look from outside, through files and /proc, at what the started processes did and
 * which still run.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "screenshare/tests/screenshare_fakes.hpp"
#include "shell/tests/fakes.hpp"
#include "wrenhold/platform/window_shell.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::screenshare::testing {

using namespace std::chrono_literals;

// Records events from any thread and lets a test wait for them.
class EventLog {
public:
    void add(const std::string& name, const Json& payload) {
        {
            std::lock_guard lock(mutex_);
            events_.push_back({name, payload});
        }
        changed_.notify_all();
    }
    // Payloads of the named event, in arrival order.
    std::vector<Json> named(const std::string& name) const {
        std::lock_guard lock(mutex_);
        std::vector<Json> out;
        for (auto& [event, payload] : events_) {
            if (event == name) out.push_back(payload);
        }
        return out;
    }
    // Waits until `count` events match, or the time is up.
    bool wait_for(const std::function<bool(const std::string&, const Json&)>& match, std::size_t count = 1,
                  std::chrono::milliseconds limit = 10s) {
        // Recounts the whole list at each wake, so events that came before the call count too:
        // with two matches already stored, count = 2 returns at once. The match function runs with
        // the mutex held, so it must not call back into this log.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] {
            std::size_t found = 0;
            for (auto& [event, payload] : events_) found += match(event, payload) ? 1 : 0;
            return found >= count;
        });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<std::string, Json>> events_;
};

class RecordingWindowShell : public shell::testing::FakeWindowShell {
public:
    void send_event(const std::string& event, const Json& payload) override { log.add(event, payload); }
    EventLog log;
};

// Signal 0 delivers nothing and only tests whether the pid can be signalled. The pid > 0 test
// matters because kill() takes 0 and negative values as process groups. A zombie still counts as
// alive.
inline bool process_alive(int pid) { return pid > 0 && ::kill(pid, 0) == 0; }

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits up to `bound` for a file a stand-in launcher writes once it is ready.
inline bool wait_for_file(const std::filesystem::path& path, std::chrono::milliseconds bound = 5000ms) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Whether any process carries the marker, found through /proc.
inline std::vector<int> marked_processes(const std::string& marker) {
    std::vector<int> pids;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream in(entry.path() / "environ", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find(marker) != std::string::npos) {
            std::ifstream stat(entry.path() / "stat");
            std::string pid, name, state;
            // The third field of stat is the state; Z marks a process that has ended but has not
            // been reaped by its parent.
            stat >> pid >> name >> state;
            if (state != "Z") pids.push_back(std::stoi(entry.path().filename().string()));
        }
    }
    return pids;
}

// The headless command host as a child: lines in, lines (and events) out.
class HostSession {
public:
    HostSession(const std::string& binary, std::map<std::string, std::string> env) {
        platform::ProcessSpec spec;
        spec.program = binary;
        spec.env_set = std::move(env);
        spec.stdin_mode = platform::StreamMode::Pipe;
        spec.stderr_mode = platform::StreamMode::Null;
        auto child = processes_.spawn(spec);
        if (!child) throw std::runtime_error(child.error().message);
        child_ = std::move(*child);
        reader_ = std::thread([this] {
            std::string pending;
            char buffer[4096];
            while (true) {
                auto read = child_->read_stdout(buffer);
                if (!read || *read == 0) break;
                // A read can end in mid-line, so the unfinished tail stays in pending until its
                // newline arrives. One read may also hold several lines, hence the inner loop.
                pending.append(buffer, *read);
                for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                    // With exceptions off, a line that is not JSON becomes a discarded value, for
                    // which contains() is false, so it is skipped.
                    auto line = Json::parse(pending.substr(0, end), nullptr, false);
                    pending.erase(0, end + 1);
                    if (line.contains("event")) {
                        log.add(line["event"].get<std::string>(), line["payload"]);
                    } else if (line.contains("id")) {
                        log.add("reply:" + line["id"].dump(), line);
                    }
                }
            }
        });
    }
    ~HostSession() { finish(); }
    void send(int id, const std::string& command, const Json& args) {
        std::string line = Json{{"id", id}, {"cmd", command}, {"args", args}}.dump() + "\n";
        (void)child_->write_stdin(line);
    }
    // The reply to call `id`, waiting for it.
    Json reply(int id, std::chrono::milliseconds limit = 30s) {
        const std::string name = "reply:" + std::to_string(id);
        log.wait_for([&](const std::string& event, const Json&) { return event == name; }, 1, limit);
        // After a timeout no reply is found and a null Json comes back. Ids must not be reused
        // within a session, since the first reply stored under an id is the one returned.
        auto replies = log.named(name);
        return replies.empty() ? Json() : replies.front();
    }
    Json call(int id, const std::string& command, const Json& args) {
        send(id, command, args);
        return reply(id);
    }
    // End of input: the host finishes and runs its exit clean-up.
    platform::ExitStatus finish() {
        if (!child_) return {};
        // child_ stays set, so after an explicit finish() or kill() the destructor comes through
        // here again, and closing and waiting must bear repetition. Once the reader is joined, the
        // log holds all it read from the host, so tests may look without waiting.
        child_->close_stdin();
        auto status = child_->wait();
        if (reader_.joinable()) reader_.join();
        return status;
    }
    // Ends the host the hard way, without any clean-up.
    void kill() {
        (void)child_->terminate();
        child_->wait();
        if (reader_.joinable()) reader_.join();
    }
    EventLog log;

private:
    posix::PosixProcessLauncher processes_;
    std::unique_ptr<platform::ChildProcess> child_;
    std::thread reader_;
};

}  // namespace wrenhold::screenshare::testing
