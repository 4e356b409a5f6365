/*
 * Gives each supervised child a waiter thread and up to two reader threads, and ends children on
 * request. A stop claims a child by removing its table entry, then terminates it; the waiter
 * normally reports the end once a poll yields an exit status. The waiting map links both sides:
 * supervise() adds an id before starting the waiter, end() marks it as stopped, and the waiter
 * erases it after reporting, so shut_down() can wait for the marked ones before closing the
 * outlet. Threads share ownership of this state and of their child, so neither depends on the
 * supervisor's lifetime.
 */
#include "shell/supervisor/supervisor.hpp"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <system_error>
#include <thread>

#include "wrenhold/platform/thread_name.hpp"

namespace wrenhold::shell {

using Json = nlohmann::ordered_json;

namespace detail {

// What the threads share with the supervisor, and keep after it is gone.
struct SupervisorShared {
    SupervisorShared(ChildKind child_kind, ChildTable& child_table, platform::WindowShell& windows)
        : kind(std::move(child_kind)), table(&child_table), outlet(windows) {}

    const ChildKind kind;
    // Reached by the threads only inside the outlet.
    ChildTable* const table;
    EventOutlet outlet;

    std::mutex mutex;
    std::condition_variable waiter_finished;
    // Children whose waiter still runs, and whether each was stopped.
    std::map<std::string, bool> waiting;
};

}  // namespace detail

namespace {

using detail::SupervisorShared;
using SharedPtr = std::shared_ptr<SupervisorShared>;
using EntryPtr = std::shared_ptr<SupervisedChild>;

using platform::start_named_thread;

// Polls rather than blocks, so that a child stuck in the kernel cannot hold
// its stopper (a command, or quitting) for ever.
void wait_for_end(platform::ChildProcess& child, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The pauses run 1, 2, 4, 8, 16, 32 and then 50 ms each, so a quick end is noticed quickly and
    // the deadline is overrun by about one pause at most.
    auto pause = std::chrono::milliseconds(1);
    while (!child.try_wait() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

// Compares the entry as well as the id: a stop may have removed this child already, and an entry
// put under the same id since then must stay.
void forget_if_same(ChildTable& table, const std::string& id, const EntryPtr& entry) {
    std::lock_guard lock(table.mutex);
    auto found = table.entries.find(id);
    if (found != table.entries.end() && found->second == entry) {
        table.entries.erase(found);
    }
}

// Removal and event share one pass through the outlet, so close() cannot fall between them. The
// entry goes first, so whoever reacts to the event no longer finds the child in the table.
void report_end(SupervisorShared& shared, const std::string& id, const EntryPtr& entry, const ChildEnd& end) {
    shared.outlet.run([&](platform::WindowShell& windows) {
        forget_if_same(*shared.table, id, entry);
        windows.send_event(shared.kind.stopped_event, shared.kind.stopped_payload(id, end));
    });
}

void watch_exit(const SharedPtr& shared, const std::string& id, const EntryPtr& entry) {
    while (shared->outlet.is_open()) {
        std::optional<platform::ExitStatus> status;
        {
            // Held for one query only and released before the sleep, so that end() can get in to
            // terminate the child.
            std::lock_guard lock(entry->mutex);
            status = entry->child->try_wait();
        }
        if (status) {
            report_end(*shared, id, entry, ChildEnd{status, {}});
            break;
        }
        std::this_thread::sleep_for(shared->kind.exit_poll);
    }
    {
        // Erased only after the report, so when shut_down() sees the id gone, the event has been
        // sent.
        std::lock_guard lock(shared->mutex);
        shared->waiting.erase(id);
    }
    shared->waiter_finished.notify_all();
}

}  // namespace

Supervisor::Supervisor(ChildKind kind, ChildTable& table, platform::WindowShell& windows,
                       const platform::Clock& clock)
    : shared_(std::make_shared<SupervisorShared>(std::move(kind), table, windows)),
      table_(table),
      clock_(clock) {}

Supervisor::~Supervisor() { shut_down(); }

std::string Supervisor::next_id() { return next_child_id(clock_, shared_->kind.ids); }

Status Supervisor::supervise(const std::string& id, std::unique_ptr<platform::ChildProcess> child,
                             ChildListeners listeners, const ChildEvent& announcement) {
    auto entry = std::make_shared<SupervisedChild>(std::move(child));
    {
        std::lock_guard lock(table_.mutex);
        table_.entries[id] = entry;
    }
    shared_->outlet.send(announcement.name, announcement.payload);

    const std::string& prefix = shared_->kind.thread_prefix;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->waiting[id] = false;
    }
    try {
        start_named_thread(prefix + "-waiter",
                           [shared = shared_, id, entry] { watch_exit(shared, id, entry); });
    } catch (const std::system_error& error) {
        {
            // No waiter will ever erase this id, and a later mark on it would make shut_down()
            // wait its full bound.
            std::lock_guard lock(shared_->mutex);
            shared_->waiting.erase(id);
        }
        // Nobody would see this child end: end it, and report that here.
        stop(id);
        report_end(*shared_, id, entry, ChildEnd{std::nullopt, error.what()});
        return fail(error.what());
    }

    auto start_reader = [&](ChildPipe pipe, std::optional<PipeListener>& listener, const char* suffix) {
        if (!listener) {
            return;
        }
        // The thread owns the listener, so state kept by its callbacks lasts as long as the
        // reader, and its copy of the entry keeps the child alive for drain_pipe().
        start_named_thread(prefix + suffix,
                           [shared = shared_, entry, pipe, reader = std::move(*listener)]() mutable {
                               drain_pipe(*entry->child, pipe, reader, shared->outlet);
                           });
    };
    try {
        start_reader(ChildPipe::Stdout, listeners.stdout_pipe, "-stdout");
        start_reader(ChildPipe::Stderr, listeners.stderr_pipe, "-stderr");
    } catch (const std::system_error& error) {
        // A pipe nobody reads would stall the child, or let it run unseen.
        stop(id);
        // Unlike the failure above, no report is made here: the waiter already runs and will make
        // it.
        return fail(error.what());
    }
    return Ok{};
}

bool Supervisor::stop(const std::string& id) {
    EntryPtr entry;
    {
        std::lock_guard lock(table_.mutex);
        auto found = table_.entries.find(id);
        if (found == table_.entries.end()) {
            return false;
        }
        // Of two stops at the same time only one finds the entry, so the child is ended once. The
        // table lock is released before end(), which may take seconds.
        entry = std::move(found->second);
        table_.entries.erase(found);
    }
    end(id, entry);
    return true;
}

void Supervisor::stop_all() {
    std::map<std::string, EntryPtr> taken;
    {
        std::lock_guard lock(table_.mutex);
        taken.swap(table_.entries);
    }
    // With stop_waits_for_end the waits add up: three children that refuse to end take about 6 s.
    for (auto& [id, entry] : taken) {
        end(id, entry);
    }
}

std::set<int> Supervisor::running_pids() {
    std::set<int> pids;
    std::lock_guard lock(table_.mutex);
    for (auto& [id, entry] : table_.entries) {
        pids.insert(entry->child->pid());
    }
    return pids;
}

void Supervisor::shut_down(std::chrono::milliseconds bound) {
    {
        std::unique_lock lock(shared_->mutex);
        // Only children marked as stopped count. With a marked and b still running unmarked, this
        // waits for a alone.
        shared_->waiter_finished.wait_for(lock, bound, [this] {
            return std::none_of(shared_->waiting.begin(), shared_->waiting.end(),
                                [](const auto& waiter) { return waiter.second; });
        });
    }
    shared_->outlet.close();
}

void Supervisor::end(const std::string& id, const EntryPtr& entry) {
    {
        // Marked before the termination, so a shut_down() that follows waits for this child's
        // report. An id already erased by its waiter is not added again.
        std::lock_guard lock(shared_->mutex);
        if (auto waiter = shared_->waiting.find(id); waiter != shared_->waiting.end()) {
            waiter->second = true;
        }
    }
    // Termination errors change nothing for the caller: the waiter reports
    // whatever end the child comes to.
    std::lock_guard lock(entry->mutex);
    (void)entry->child->terminate();
    // The entry lock stays held during this wait, so the waiter's poll resumes only afterwards;
    // its try_wait() must then still yield the status that was seen here.
    if (shared_->kind.stop_waits_for_end) {
        wait_for_end(*entry->child, kEndWaitBound);
    }
}

}  // namespace wrenhold::shell
