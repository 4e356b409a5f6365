#pragma once

#include <istream>
#include <mutex>
#include <ostream>

#include "shell/runtime/shell_runtime.hpp"
#include "wrenhold/headless/headless_window_shell.hpp"

namespace wrenhold::tools {

// Reads {"id", "cmd", "args"} or {"sleep"} lines and writes one JSON line per
// answer and per event. Output lines never interleave.
class CommandHost {
public:
    explicit CommandHost(std::ostream& out) : out_(out) {}

    void send_event(const std::string& event, const nlohmann::ordered_json& payload);

    // Runs until the end of input or until a command asks the program to exit.
    // Returns the exit status.
    int run(std::istream& in, shell::ShellRuntime& runtime, const headless::HeadlessWindowShell& windows);

private:
    void print(const nlohmann::ordered_json& line);
    void handle_line(const std::string& text, const shell::ShellRuntime& runtime);

    std::ostream& out_;
    std::mutex out_mutex_;
};

}  // namespace wrenhold::tools
