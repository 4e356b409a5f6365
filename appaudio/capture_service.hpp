#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "appaudio/helper_search.hpp"
#include "shell/app/shell_context.hpp"
#include "shell/commands/command_table.hpp"
#include "shell/supervisor/supervisor.hpp"

namespace wrenhold::appaudio {

struct AppAudioOptions {
    HelperProfile profile = running_helper_profile();
    std::function<SearchFolders()> search_folders = running_search_folders;
    std::chrono::milliseconds exit_poll_interval{200};
};

// The capture ids of the whole process.
shell::IdCounter& capture_ids();

// Runs one helper process per capture session and streams what it writes to
// the pages as events.
class CaptureService {
public:
    CaptureService(shell::ShellContext& context, AppAudioOptions options);
    // Session threads keep running (their helpers end once nobody reads
    // them) but stop touching the shell.
    ~CaptureService();
    CaptureService(const CaptureService&) = delete;
    CaptureService& operator=(const CaptureService&) = delete;

    shell::Json support() const;
    shell::Json start(const shell::Json& opts);
    shell::Json stop(const shell::Json& capture_id);

    // Detaches running sessions from the shell; called before the shell's
    // objects go away.
    void detach_sessions();

private:
    shell::ShellContext& context_;
    AppAudioOptions options_;
    shell::Supervisor sessions_;
};

}  // namespace wrenhold::appaudio
