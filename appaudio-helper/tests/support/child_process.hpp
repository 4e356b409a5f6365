#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wrenhold::appaudio_helper::testing_support {

// The built helper, which the build puts beside every test program: found
// from the running program, so no build folder's path is compiled in.
std::string helper_program_path();

// A test child with its standard output and error on pipes (or discarded).
// The destructor kills and reaps whatever is still running.
class TestChild {
public:
    struct Options {
        bool capture_stdout = false;
        bool capture_stderr = false;
        std::map<std::string, std::string> environment;  // on top of ours
    };

    static TestChild start(const std::vector<std::string>& argv, const Options& options);
    TestChild(TestChild&& other) noexcept;
    TestChild& operator=(TestChild&&) = delete;
    ~TestChild();

    pid_t pid() const { return pid_; }
    int stdout_fd() const { return stdout_fd_; }
    void close_stdout();
    void signal(int number) const;

    // Reads standard error until `text` shows up or the time is up.
    bool wait_for_stderr(const std::string& text, std::chrono::milliseconds limit);
    // Exit code (or 128 + signal) once ended within the limit.
    std::optional<int> wait(std::chrono::milliseconds limit);
    // Everything read from standard error so far, after draining what is left.
    const std::string& stderr_text();

private:
    TestChild() = default;
    void read_stderr_for(std::chrono::milliseconds limit);

    pid_t pid_ = -1;
    int stdout_fd_ = -1;
    int stderr_fd_ = -1;
    std::string stderr_;
    std::optional<int> status_;
};

// The directory of a program found in PATH, empty when missing.
std::string find_program(const std::string& name);

}  // namespace wrenhold::appaudio_helper::testing_support
