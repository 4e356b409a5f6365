/*
 * Connects the page's diagnostic commands to the log files, the console window and the memory
 * snapshot. The handlers share one state object, so a command table has a single appender and a
 * single console. A voice entry goes to its file first and then, as an event, to the console,
 * while a client entry goes to its file alone. Log paths are worked out afresh on each use, and a
 * lost entry or unreadable memory still gives an ordinary reply rather than an error.
 */
#include "diagnostics/diagnostics_commands.hpp"

#include <memory>

#include "diagnostics/app_metrics.hpp"
#include "diagnostics/debug_log.hpp"
#include "diagnostics/voice_debug_console.hpp"

namespace wrenhold::diagnostics {

using shell::Args;
using shell::ArgSpec;
using shell::ArgType;
using shell::Json;
using shell::Reply;

namespace {

const ArgSpec kEntry{.key = "entry", .type = ArgType::Any, .nullable = true};

struct Diagnostics {
    Diagnostics(shell::ShellContext& context, DiagnosticsOptions options)
        : context(context),
          appender(options.max_log_file_bytes),
          console(context.windows, voice_debug_console_page()) {}

    // Logging never fails a command: a folder or file that cannot be written
    // loses the entry and nothing else.
    void append(std::string_view line, std::filesystem::path LogPaths::*file) {
        // The member pointer picks which of the log files to use; when the local data folder is
        // unknown the entry is dropped.
        auto paths = log_paths(context.platform.folders);
        if (!paths) return;
        (void)appender.append((*paths).*file, line);
    }

    // A missing memory service and a failed read both answer with the empty snapshot, so the page
    // finds the same top-level keys in each case.
    Json metrics() {
        auto* memory = context.platform.process_memory;
        if (memory == nullptr) {
            return empty_app_metrics(context.platform.clock.now_ms());
        }
        auto rows = memory->tree(platform::current_process_id());
        auto now = context.platform.clock.now_ms();
        return rows ? app_metrics_snapshot(*rows, now) : empty_app_metrics(now);
    }

    // Held by reference: the context must outlive the command table, whose handlers keep this
    // object alive.
    shell::ShellContext& context;
    LogAppender appender;
    VoiceDebugConsole console;
};

Json paths_result(const std::optional<LogPaths>& paths) {
    // The keys stay, with null values, when the folder is unknown; crashDumps is null in either
    // case.
    if (!paths) {
        return {
            {"voiceDebug", nullptr}, {"clientDebug", nullptr}, {"logsDir", nullptr}, {"crashDumps", nullptr}};
    }
    return {{"voiceDebug", paths->voice_debug.string()},
            {"clientDebug", paths->client_debug.string()},
            {"logsDir", paths->logs_dir.string()},
            {"crashDumps", nullptr}};
}

}  // namespace

void register_diagnostics_commands(shell::CommandTable& table, shell::ShellContext& context) {
    register_diagnostics_commands(table, context, DiagnosticsOptions{.max_log_file_bytes = kMaxLogFileBytes});
}

void register_diagnostics_commands(shell::CommandTable& table, shell::ShellContext& context,
                                   DiagnosticsOptions options) {
    auto diagnostics = std::make_shared<Diagnostics>(context, options);

    // Inline, so that entries reach the file in the order the page sent them.
    table.add({.name = "voice_debug_log", .args = {kEntry}, .run = [diagnostics](const Args& args) -> Reply {
                   const Json& entry = args["entry"];
                   // One mended line serves the file and, when the entry holds bad UTF-8, the
                   // console too; its closing line feed is mere white space to the parser.
                   auto line = log_line(entry);
                   diagnostics->append(line, &LogPaths::voice_debug);
                   // The console gets the entry as the page sent it, unless its
                   // text had to be mended to be written at all.
                   diagnostics->context.windows.send_event_to(
                       std::string(kConsoleLabel), std::string(kVoiceDebugEntryEvent),
                       holds_invalid_utf8(entry) ? Json::parse(line, nullptr, false) : entry);
                   return Json(nullptr);
               }});
    table.add({.name = "client_debug_log", .args = {kEntry}, .run = [diagnostics](const Args& args) -> Reply {
                   diagnostics->append(log_line(args["entry"]), &LogPaths::client_debug);
                   return Json(nullptr);
               }});
    table.add({.name = "get_debug_log_paths", .args = {}, .run = [diagnostics](const Args&) -> Reply {
                   return paths_result(log_paths(diagnostics->context.platform.folders));
               }});
    table.add({.name = "set_voice_debug_console_enabled",
               .args = {ArgSpec{.key = "enabled", .type = ArgType::Boolean}},
               .run = [diagnostics](const Args& args) -> Reply {
                   return diagnostics->console.set_enabled(args.boolean("enabled"));
               }});
    // metrics() uses the context's platform services but neither the appender nor the console, so
    // running it on a worker leaves the order of log entries alone.
    table.add({.name = "get_app_metrics",
               .args = {},
               .run = [diagnostics](const Args&) -> Reply { return diagnostics->metrics(); },
               .execution = shell::Execution::Worker});
}

}  // namespace wrenhold::diagnostics
