/*
 * Starts programs for the tests and follows them to their end, with their output either on pipes
 * or discarded. Standard error is gathered into one buffer by whichever call happens to be
 * waiting, so text read during one wait is still found by a later search. The exit status is
 * stored once the child is reaped, and both further waits and the destructor rely on it. Standard
 * output is left to the caller to read.
 */
#include "support/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace wrenhold::appaudio_helper::testing_support {

TestChild TestChild::start(const std::vector<std::string>& argv, const Options& options) {
    std::map<std::string, std::string> environment;
    // Going through a map lets the options replace an inherited variable instead of adding a
    // second entry with the same name.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const auto equals = text.find('=');
        if (equals != std::string::npos) environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : options.environment) environment[name] = value;
    std::vector<std::string> environment_texts;
    for (const auto& [name, value] : environment) environment_texts.push_back(name + "=" + value);
    std::vector<char*> envp;
    // The pointers refer into the strings, so the list must be complete before they are taken and
    // must outlive the spawn.
    for (auto& text : environment_texts) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_copy = argv;
    std::vector<char*> args;
    for (auto& text : argv_copy) args.push_back(text.data());
    args.push_back(nullptr);

    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    // Close-on-exec keeps these descriptors out of other children, where a stray write end would
    // hold back end of file.
    if (options.capture_stdout && pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (options.capture_stderr && pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (options.capture_stdout) {
        // The duplicate does not inherit close-on-exec, so descriptor 1 stays open in the new
        // program while the originals close.
        posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    if (options.capture_stderr) {
        posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    // The test runner may ignore signals that the child must see.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, number);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t empty;
    sigemptyset(&empty);
    // A blocked signal is inherited as well, so the mask is emptied along with the ignored
    // handlers.
    posix_spawnattr_setsigmask(&attributes, &empty);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    TestChild child;
    // Returns an error number instead of setting errno. The name is looked up in PATH when it has
    // no slash.
    const int failed = posix_spawnp(&child.pid_, args[0], &actions, &attributes, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (options.capture_stdout) {
        // The parent must drop its own write end, or reading would not reach end of file after the
        // child exits.
        close(out_pipe[1]);
        child.stdout_fd_ = out_pipe[0];
    }
    if (options.capture_stderr) {
        close(err_pipe[1]);
        child.stderr_fd_ = err_pipe[0];
    }
    // Thrown only after the read ends belong to child, whose destructor then closes them.
    if (failed != 0) throw std::runtime_error("could not start " + argv[0]);
    return child;
}

// The source is left with -1 everywhere, so its destructor neither kills the process nor closes
// the pipes.
TestChild::TestChild(TestChild&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      stdout_fd_(std::exchange(other.stdout_fd_, -1)),
      stderr_fd_(std::exchange(other.stderr_fd_, -1)),
      stderr_(std::move(other.stderr_)),
      status_(other.status_) {}

TestChild::~TestChild() {
    // A stored status means the pid has been reaped and may be reused, so it must not be signalled
    // again.
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (stdout_fd_ >= 0) close(stdout_fd_);
    if (stderr_fd_ >= 0) close(stderr_fd_);
}

void TestChild::close_stdout() {
    if (stdout_fd_ >= 0) close(stdout_fd_);
    stdout_fd_ = -1;
}

void TestChild::signal(int number) const { kill(pid_, number); }

// Does at most one read. A timeout changes nothing; end of file or an error closes the pipe and
// sets it to -1, which ends the callers' loops.
void TestChild::read_stderr_for(std::chrono::milliseconds limit) {
    if (stderr_fd_ < 0) return;
    pollfd watch{stderr_fd_, POLLIN, 0};
    if (poll(&watch, 1, static_cast<int>(limit.count())) <= 0) return;
    char buffer[4096];
    const ssize_t count = read(stderr_fd_, buffer, sizeof buffer);
    if (count > 0) {
        stderr_.append(buffer, static_cast<std::size_t>(count));
    } else {
        close(stderr_fd_);
        stderr_fd_ = -1;
    }
}

bool TestChild::wait_for_stderr(const std::string& text, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (stderr_.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The text may have come with the last read, so the buffer decides the result and not the
        // clock.
        if (left.count() <= 0 || stderr_fd_ < 0) return stderr_.find(text) != std::string::npos;
        read_stderr_for(left);
    }
    return true;
}

// A limit of 0 still checks once. Reading standard error between checks keeps a talkative child
// from blocking on a full pipe. A child killed by SIGKILL yields 128 + 9 = 137.
std::optional<int> TestChild::wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!status_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        read_stderr_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status_;
}

// Drains to end of file only once the exit status is known; for a running child it returns what
// has been gathered so far.
const std::string& TestChild::stderr_text() {
    while (stderr_fd_ >= 0 && status_) read_stderr_for(std::chrono::milliseconds(200));
    return stderr_;
}

// Returns the full path of the first executable match, and falls back to two usual folders when
// PATH is unset.
std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const auto candidate = std::filesystem::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

std::string helper_program_path() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path() / "WrenholdAppAudioCapture").string();
}

}  // namespace wrenhold::appaudio_helper::testing_support
