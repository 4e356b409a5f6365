/*
 * Drives the shell runtime from a stream of JSON lines. run reads a line at a time and handle_line
 * dispatches it; answers and events both leave through print, whose mutex keeps their lines whole.
 * Answers carry the id of their request, so a reader can match them whatever order they come in.
 */
#include "tools/host/command_host.hpp"

#include <chrono>
#include <string>
#include <thread>

namespace wrenhold::tools {

using Json = nlohmann::ordered_json;

void CommandHost::print(const Json& line) {
    // Bytes that are not valid UTF-8 are replaced, since dump would otherwise throw on them. The
    // indent of -1 keeps the object on one line.
    auto text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::lock_guard lock(out_mutex_);
    out_ << text << '\n';
    out_.flush();
}

void CommandHost::send_event(const std::string& event, const Json& payload) {
    print({{"event", event}, {"payload", payload}});
}

void CommandHost::handle_line(const std::string& text, const shell::ShellRuntime& runtime) {
    if (text.find_first_not_of(" \t\r") == std::string::npos) {
        return;
    }
    // Malformed text gives a discarded value, which is not an object, so the check below catches
    // it too.
    auto line = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!line.is_object()) {
        print({{"id", nullptr}, {"error", "input line is not a JSON object"}});
        return;
    }
    if (auto sleep = line.find("sleep"); sleep != line.end()) {
        if (!sleep->is_number() || sleep->get<double>() < 0) {
            print({{"id", nullptr}, {"error", "sleep needs a number of milliseconds"}});
            return;
        }
        // This holds up the reading of further lines. Fractions are cut off: 2.9 sleeps 2 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(sleep->get<std::int64_t>()));
        return;
    }
    Json id = line.value("id", Json());
    auto command = line.find("cmd");
    if (command == line.end() || !command->is_string()) {
        print({{"id", id}, {"error", "input line needs a \"cmd\" text"}});
        return;
    }
    Json args = line.value("args", Json::object());
    auto name = command->get<std::string>();
    // The id is captured by value, so the callback stays usable after this function has returned.
    runtime.dispatch(name, args, [this, id](const shell::Reply& reply) {
        if (reply.ok()) {
            print({{"id", id}, {"result", reply.value()}});
        } else {
            print({{"id", id}, {"error", reply.error().message}});
        }
    });
}

int CommandHost::run(std::istream& in, shell::ShellRuntime& runtime,
                     const headless::HeadlessWindowShell& windows) {
    std::string text;
    while (!windows.exit_requested() && std::getline(in, text)) {
        handle_line(text, runtime);
    }
    // Pending commands finish first, as one of them may still ask for an exit; hence the second
    // look at the status.
    runtime.wait_idle();
    if (auto status = windows.exit_requested()) {
        return *status;  // quit_app already ran the exit clean-up
    }
    runtime.run_exit_cleanup();
    return 0;
}

}  // namespace wrenhold::tools
