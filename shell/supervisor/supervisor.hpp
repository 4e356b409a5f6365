#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "shell/supervisor/child_id.hpp"
#include "shell/supervisor/child_table.hpp"
#include "shell/supervisor/pipe_reader.hpp"
#include "wrenhold/core/result.hpp"
#include "wrenhold/platform/process.hpp"
#include "wrenhold/platform/system.hpp"
#include "wrenhold/platform/window_shell.hpp"

namespace wrenhold::shell {

namespace detail {
struct SupervisorShared;
}

// How a child ended: its exit status, or why that could not be learned.
struct ChildEnd {
    std::optional<platform::ExitStatus> status;
    std::string error;
};

struct ChildEvent {
    std::string name;
    nlohmann::ordered_json payload;
};

// What sets one kind of child apart from the others.
struct ChildKind {
    // Threads are named "<prefix>-waiter", "<prefix>-stdout" and "<prefix>-stderr".
    std::string thread_prefix;
    // The kind's counter for the whole process.
    IdCounter& ids;
    std::string stopped_event;
    // Runs while the shell is still there, so it may read its clock.
    std::function<nlohmann::ordered_json(const std::string& id, const ChildEnd& end)> stopped_payload;
    std::chrono::milliseconds exit_poll{200};
    // Whether a stop returns only once the child has ended (within a bound).
    bool stop_waits_for_end = false;
};

// The pipes to read; a pipe without a listener is not read.
struct ChildListeners {
    std::optional<PipeListener> stdout_pipe;
    std::optional<PipeListener> stderr_pipe;
};

// Runs the children of one kind: keeps them in their table, names them, reads
// their pipes and reports the end of each exactly once, whether it was
// stopped or ended by itself.
//
// Every child has a waiter thread that polls its exit and a reader thread per
// listened pipe. None of them is ever joined: a pipe stays open for as long
// as any process holds it, grandchildren included, so waiting for a reader
// could hold the caller for ever. The threads own what they touch, and reach
// the shell (window shell, table, clock) only through an outlet that
// shut_down() closes.
class Supervisor {
public:
    // How long a stop waits for a child to end, and quitting for the stopped
    // children to be reported.
    static constexpr std::chrono::milliseconds kEndWaitBound{2000};

    // The table and the window shell must outlive the supervisor.
    Supervisor(ChildKind kind, ChildTable& table, platform::WindowShell& windows,
               const platform::Clock& clock);
    // Shuts down, if that has not happened yet.
    ~Supervisor();
    Supervisor(const Supervisor&) = delete;
    Supervisor& operator=(const Supervisor&) = delete;

    // A fresh id of this kind: "<wall-clock ms>-<count>".
    std::string next_id();

    // Puts the child in the table under `id`, sends `announcement` (so that it
    // comes before anything the child says) and starts the child's threads.
    // When a thread cannot start, the child is stopped, its end is reported
    // as usual, and the error comes back.
    Status supervise(const std::string& id, std::unique_ptr<platform::ChildProcess> child,
                     ChildListeners listeners, const ChildEvent& announcement);

    // Takes the child out of the table and ends it; its waiter still reports
    // the end. False when no such child is in the table.
    bool stop(const std::string& id);
    // Takes every child out of the table at once, then ends them one by one.
    void stop_all();

    // Process ids of the children in the table.
    std::set<int> running_pids();

    // Quitting. Children that were stopped get up to `bound` to be reported;
    // children still in the table are left to their owner's choice (running,
    // or stopped before this). Then no thread of this supervisor sends an
    // event or touches the table again. Readers are never waited for.
    void shut_down(std::chrono::milliseconds bound = kEndWaitBound);

private:
    void end(const std::string& id, const std::shared_ptr<SupervisedChild>& entry);

    std::shared_ptr<detail::SupervisorShared> shared_;
    ChildTable& table_;
    const platform::Clock& clock_;
};

}  // namespace wrenhold::shell
