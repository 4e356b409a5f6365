/*
 * Builds the shell's parts and routes page calls and window events to them. create() prepares the
 * state first, so a failure there is returned before a runtime exists. page_call() turns JSON text
 * into arguments, sends them through dispatch() to the command table, and turns the one Reply back
 * into text. Window events use the same context_ and cleanup_.
 */
#include "shell/runtime/shell_runtime.hpp"

#include "shell/app/app_config.hpp"
#include "shell/app/setup.hpp"
#include "shell/commands/app_commands.hpp"
#include "shell/windows/window_commands.hpp"

namespace wrenhold::shell {

Result<std::unique_ptr<ShellRuntime>> ShellRuntime::create(platform::Services platform,
                                                           platform::WindowShell& windows, Options options) {
    auto state = create_app_state(platform.folders, platform.clock);
    if (!state) {
        return state.error();
    }
    return std::unique_ptr<ShellRuntime>(new ShellRuntime(std::move(*state), platform, windows, options));
}

ShellRuntime::ShellRuntime(std::unique_ptr<AppState> state, platform::Services platform,
                           platform::WindowShell& windows, Options options)
    : state_(std::move(state)),
      context_{*state_, windows, platform, cleanup_, options.honour_test_switches},
      table_(build_command_table(context_)),
      workers_(options.worker_threads) {}

// The destructor body runs before members are destroyed, so running commands finish while the
// state and table they use still exist.
ShellRuntime::~ShellRuntime() { workers_.wait_idle(); }

void ShellRuntime::dispatch(const std::string& command, const Json& args, Responder::Sink sink) const {
    table_.dispatch(command, args, Responder(command, std::move(sink)), workers_);
}

void ShellRuntime::page_call(const std::string& command, const std::string& args_json, CallReply reply) {
    auto args = Json::parse(args_json, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a parse failure comes back as a discarded value, so bad text such as
    // "{oops" is answered here and never reaches the table.
    if (args.is_discarded()) {
        reply(false, "invalid args for command " + command + ": not JSON");
        return;
    }
    dispatch(command, args, [reply = std::move(reply)](const Reply& answer) {
        if (answer.ok()) {
            // An indent of -1 gives compact one-line JSON; the replace handler substitutes invalid
            // UTF-8, where the default handler would throw.
            reply(true, answer.value().dump(-1, ' ', false, Json::error_handler_t::replace));
        } else {
            reply(false, answer.error().message);
        }
    });
}

// True means the window was hidden and the close is dealt with; false does nothing here, and the
// clean-up waits for main_window_closing().
bool ShellRuntime::main_window_closes_to_tray() {
    if (state_->settings.read(&DesktopSettings::minimize_to_tray)) {
        context_.windows.hide(std::string(kMainWindow.label));
        return true;
    }
    return false;
}

void ShellRuntime::main_window_closing() { cleanup_.run(); }

void ShellRuntime::tray_item_chosen(const std::string& item_id) {
    if (item_id == "open") {
        context_.windows.reveal(std::string(kMainWindow.label));
    } else if (item_id == "quit") {
        quit_requested();
    }
}

void ShellRuntime::quit_requested() {
    // The clean-up comes before the exit request, so it has run by the time the windows are asked
    // to end the program.
    cleanup_.run();
    context_.windows.request_exit(0);
}

void ShellRuntime::new_window_link(const std::string& url) { open_new_window_link(context_, url); }

void ShellRuntime::second_launch() { context_.windows.reveal(std::string(kMainWindow.label)); }

}  // namespace wrenhold::shell
