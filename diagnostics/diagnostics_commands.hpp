#pragma once

#include <cstdint>

#include "shell/app/shell_context.hpp"
#include "shell/commands/command_table.hpp"

namespace wrenhold::diagnostics {

struct DiagnosticsOptions {
    std::uintmax_t max_log_file_bytes;
};

// The debug logs, the voice debug console and the memory snapshot.
void register_diagnostics_commands(shell::CommandTable& table, shell::ShellContext& context);

// The same with a smaller log cap (tests).
void register_diagnostics_commands(shell::CommandTable& table, shell::ShellContext& context,
                                   DiagnosticsOptions options);

}  // namespace wrenhold::diagnostics
