/*
 * Provides in-memory fakes of the platform services and a harness that puts the real command table
 * on top of them. Tests steer a fake through its public fields, mostly by setting an error text or
 * a starting state, and afterwards read what it recorded there. ShellHarness joins the fakes, a
 * scratch folder and the app state into one context, and its call method returns a command's reply
 * directly because its workers run jobs inline.
 */
#pragma once

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/app/setup.hpp"
#include "shell/app/shell_context.hpp"
#include "shell/commands/app_commands.hpp"
#include "shell/commands/command_table.hpp"

namespace wrenhold::shell::testing {

struct RecordedEvent {
    std::string name;
    Json payload;
};

// The opened list is the shared state: opening and closing edit it, and window_exists consults it
// on behalf of event delivery and fullscreen changes.
class FakeWindowShell : public platform::WindowShell {
public:
    void send_event(const std::string& event, const Json& payload) override {
        events.push_back({event, payload});
    }
    void send_event_to(const std::string& label, const std::string& event, const Json& payload) override {
        // An event for a window that does not exist is dropped silently, so window_events holds
        // just the delivered ones.
        if (window_exists(label)) {
            window_events.push_back({label, {event, payload}});
        }
    }
    Status open_window(const platform::WindowRequest& request) override {
        // Checked first, so a forced failure wins over the duplicate check and leaves the opened
        // list as it was.
        if (open_error) {
            return fail(*open_error);
        }
        // Labels stay unique, which also means that "main" is refused while has_main_window is
        // set.
        if (window_exists(request.window.label)) {
            return fail("a window labelled " + request.window.label + " already exists");
        }
        opened.push_back(request);
        return Ok{};
    }
    void close_window(const std::string& label) override {
        // Closing an unknown label changes nothing, and "main" goes on existing if it comes from
        // has_main_window.
        std::erase_if(opened, [&](const platform::WindowRequest& r) { return r.window.label == label; });
    }
    bool window_exists(const std::string& label) override {
        // The main window can exist through the flag alone, without an entry in opened.
        if (label == "main" && has_main_window) {
            return true;
        }
        return std::any_of(opened.begin(), opened.end(),
                           [&](const platform::WindowRequest& r) { return r.window.label == label; });
    }
    void reveal(const std::string& label) override { revealed.push_back(label); }
    void hide(const std::string&) override {}
    // Only a window opened here (or "main" once has_main_window is set) can go fullscreen.
    Status set_fullscreen(const std::string& label, bool fullscreen) override {
        if (fullscreen_error) {
            return fail(*fullscreen_error);
        }
        if (!window_exists(label)) {
            return fail("no " + label + " window");
        }
        // Removing the label before the optional insert gives the right set for both values, also
        // when a call is repeated.
        fullscreen_windows.erase(label);
        if (fullscreen) {
            fullscreen_windows.insert(label);
        }
        return Ok{};
    }
    bool is_fullscreen(const std::string& label) override {
        // The existence check makes a closed window read as not fullscreen even if its label is
        // still in the set.
        return window_exists(label) && fullscreen_windows.contains(label);
    }
    // Records the status in place of ending the test process; empty means that no exit was asked
    // for.
    void request_exit(int status) override { exit_status = status; }
    void request_restart() override { restart_requests.fetch_add(1); }

    std::vector<RecordedEvent> events;
    std::vector<std::pair<std::string, RecordedEvent>> window_events;  // (window label, event)
    std::vector<platform::WindowRequest> opened;                       // windows open now
    std::vector<std::string> revealed;
    std::optional<std::string> open_error;        // open_window fails with this text
    std::optional<std::string> fullscreen_error;  // set_fullscreen fails with this text
    std::set<std::string> fullscreen_windows;
    bool has_main_window = false;
    std::optional<int> exit_status;
    std::atomic<int> restart_requests{0};  // may come from another thread
};

// The two errors are independent, so a test can let a change succeed while the query after it
// fails.
class FakeStartup : public platform::StartupRegistration {
public:
    Result<bool> is_enabled() const override {
        if (query_error) return fail(*query_error);
        return present;
    }
    Status set_enabled(bool enabled) override {
        // Returns before touching present, so a failed change leaves the registration as it was.
        if (change_error) return fail(*change_error);
        present = enabled;
        return Ok{};
    }
    bool present = false;
    std::optional<std::string> query_error;
    std::optional<std::string> change_error;
};

class FakeLinks : public platform::LinkOpener {
public:
    Status open(const std::string& url) override {
        if (open_error) {
            return fail(*open_error);
        }
        // Reached on success alone, so a refused link does not appear in opened.
        opened.push_back(url);
        return Ok{};
    }
    std::vector<std::string> opened;
    std::optional<std::string> open_error;  // open fails with this text
};

// Gives the same root for roaming and local data; an empty root plays a system that cannot name
// its folders.
class FakeFolders : public platform::KnownFolders {
public:
    explicit FakeFolders(std::optional<std::filesystem::path> root) : root_(std::move(root)) {}
    std::optional<std::filesystem::path> roaming_app_data() const override { return root_; }
    std::optional<std::filesystem::path> local_app_data() const override { return root_; }

private:
    std::optional<std::filesystem::path> root_;
};

class FakeEnvironment : public platform::Environment {
public:
    std::optional<std::string> get(const std::string& name) const override {
        auto it = variables.find(name);
        // An unset variable gives nullopt, while one set to "" gives an empty string, so tests can
        // tell the two apart.
        if (it == variables.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    std::map<std::string, std::string> variables;
};

class FakeClock : public platform::Clock {
public:
    std::int64_t now_ms() const override { return now; }
    // Follows the wall clock unless a test sets it apart.
    std::int64_t steady_ms() const override { return steady.value_or(now); }
    // Time stands still until a test assigns a new value, which lets timestamps be compared
    // exactly.
    std::int64_t now = 1'700'000'000'000;
    std::optional<std::int64_t> steady;
};

class NoProcesses : public platform::ProcessLauncher {
public:
    Result<std::unique_ptr<platform::ChildProcess>> spawn(const platform::ProcessSpec& spec) override {
        return fail("no processes in this test: " + spec.program);
    }
};

class InlineWorkers : public WorkerPool {
public:
    // The job has finished when post returns, on the caller's own thread.
    void post(std::function<void()> job) override { job(); }
};

// A scratch folder removed with the test.
class TempDir {
public:
    // A new folder with a random name (create_directory is false when the
    // name is taken), so that parallel tests never share one; portable to
    // the Windows build, which has no mkdtemp.
    TempDir() {
        std::random_device random;
        do {
            path_ = std::filesystem::temp_directory_path() / ("wrenhold-test-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempDir() {
        // The overloads taking an error code do not throw on file system errors, which matters in
        // a destructor.
        std::error_code ignored;
        // Gives the owner full rights again first, since a folder that a test made read-only could
        // not be emptied.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The real command table over fake platform services, in a scratch folder.
class ShellHarness {
public:
    explicit ShellHarness(std::optional<std::filesystem::path> roaming = std::nullopt)
        : folders(roaming ? *roaming : temp.path()),
          state(std::move(create_app_state(folders, clock).value())),
          context{*state, windows, {processes, folders, startup, links, environment, clock}, cleanup},
          table(build_command_table(context)) {}

    Reply call(const std::string& name, const Json& args = Json::object()) {
        // Filled by the callback before dispatch returns, thanks to the inline workers. A command
        // that answered later would leave it empty at the dereference below.
        std::optional<Reply> reply;
        table.dispatch(name, args, Responder(name, [&](const Reply& r) { reply = r; }), workers);
        return std::move(*reply);
    }

    std::filesystem::path settings_file() const { return state->settings_path; }

    // Members are built in this order, whatever the initialiser list says: temp before folders,
    // which may use its path, folders and clock before state, and everything the context refers to
    // before context and table. Destruction runs in reverse, so the scratch folder goes last.
    TempDir temp;
    FakeFolders folders;
    FakeClock clock;
    FakeWindowShell windows;
    FakeStartup startup;
    FakeLinks links;
    FakeEnvironment environment;
    NoProcesses processes;
    ExitCleanup cleanup;
    InlineWorkers workers;
    std::unique_ptr<AppState> state;
    ShellContext context;
    CommandTable table;
};

}  // namespace wrenhold::shell::testing
