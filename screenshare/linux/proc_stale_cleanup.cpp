/*
 * Ends launcher processes left behind, working from what /proc shows. Each run walks the process
 * folders once, turns each candidate into a ProcessSnapshot and kills those that is_stale_launcher
 * accepts. A process can vanish between these steps, so failed reads give empty fields or no
 * snapshot.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "screenshare/stale_publishers.hpp"
#include "screenshare/text_utils.hpp"

namespace wrenhold::screenshare {

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads to the end of the stream because /proc files report a size of zero. A file that cannot
    // be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> split_nul(const std::string& bytes) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // A closing NUL adds no empty part, but an empty argument in the middle is kept: "a\0\0b\0"
    // gives "a", "" and "b".
    while (start < bytes.size()) {
        auto end = bytes.find('\0', start);
        if (end == std::string::npos) end = bytes.size();
        parts.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::optional<ProcessSnapshot> read_process(const fs::path& folder, int pid) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return std::nullopt;
    ProcessSnapshot process;
    process.pid = pid;
    process.uid = info.st_uid;
    // The kernel ends comm with a newline and cuts the name to 15 characters, so WrenholdStreamer
    // reads as "WrenholdStreame".
    process.name = std::string(trim(read_file(folder / "comm")));
    process.command = split_nul(read_file(folder / "cmdline"));
    // Another user's environ cannot be read; such a process is never ours anyway.
    process.environment = split_nul(read_file(folder / "environ"));
    return process;
}

// Ends our launchers found in /proc, sparing the ones still in our table.
class ProcCleanup final : public StalePublisherCleanup {
public:
    ProcCleanup(const GstProfile& profile, std::string marker_value)
        : profile_(profile), marker_value_(std::move(marker_value)) {}

    void run(const std::set<int>& keep) override {
        const unsigned own_uid = ::geteuid();
        const int own_pid = ::getpid();
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc", error)) {
            // The limit is the largest int, which keeps the casts below lossless. Entries that are
            // not process numbers are skipped, as are this process and the ones in keep.
            auto pid = parse_unsigned(entry.path().filename().string(), 0x7FFFFFFF);
            if (!pid || static_cast<int>(*pid) == own_pid || keep.contains(static_cast<int>(*pid))) continue;
            auto process = read_process(entry.path(), static_cast<int>(*pid));
            if (process && is_stale_launcher(*process, own_uid, profile_, marker_value_)) {
                ::kill(process->pid, SIGKILL);
            }
        }
    }

private:
    // Held by reference, so the profile must outlive this object; the static ones from
    // gst_profile.cpp do.
    const GstProfile& profile_;
    std::string marker_value_;
};

}  // namespace

std::unique_ptr<StalePublisherCleanup> proc_stale_cleanup(const GstProfile& profile,
                                                          std::string marker_value) {
    return std::make_unique<ProcCleanup>(profile, std::move(marker_value));
}

}  // namespace wrenhold::screenshare
