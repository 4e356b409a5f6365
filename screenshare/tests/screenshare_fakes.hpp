#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "screenshare/screenshare_services.hpp"
#include "shell/tests/fakes.hpp"

namespace wrenhold::screenshare::testing {

using shell::testing::FakeClock;
using shell::testing::TempDir;

class MapEnvironment : public platform::Environment {
public:
    std::optional<std::string> get(const std::string& name) const override {
        auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    // May be changed between calls, and the next get sees the change.
    std::map<std::string, std::string> values;
};

// Knows a fixed set of elements and counts every question.
class CountingProbe : public ElementProbe {
public:
    explicit CountingProbe(std::set<std::string> present) : present_(std::move(present)) {}
    bool has_element(const std::filesystem::path&, const std::string& element) override {
        // The question may come from a worker thread, so the record is guarded.
        std::lock_guard lock(mutex_);
        asked.push_back(element);
        return present_.contains(element);
    }
    std::size_t count(const std::string& element) const {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count(asked.begin(), asked.end(), element));
    }
    // Public for direct reading, which takes no lock, so read it only once the probing is done.
    std::vector<std::string> asked;
    std::set<std::string> present_;

private:
    mutable std::mutex mutex_;
};

class FakeDesktop : public DesktopLookup {
public:
    std::optional<std::uint32_t> window_process(std::uint64_t window) override {
        looked_up.push_back(window);
        return process;
    }
    std::vector<MonitorRect> monitors() override { return screens; }
    // The same answer is given for every window; the ids asked for end up in looked_up.
    std::optional<std::uint32_t> process;
    std::vector<MonitorRect> screens;
    std::vector<std::uint64_t> looked_up;
};

// Writes an executable shell script.
inline void write_script(const std::filesystem::path& path, const std::string& body) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes the file at the end of this statement. Linux refuses to run a
    // file that is still open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// A gst-inspect stand-in that exits 0 exactly for the elements it "has".
inline std::string inspect_script(const std::vector<std::string>& elements) {
    std::string cases;
    for (const auto& element : elements) cases += (cases.empty() ? "" : "|") + element;
    // For the elements a and b the pattern line reads "a|b) exit 0 ;;". The list needs at least
    // one element, as the shell does not accept an empty pattern.
    return "case \"$1\" in\n  " + cases + ") exit 0 ;;\nesac\nexit 1\n";
}

inline SearchFolders no_folders() { return {nullptr, nullptr}; }

}  // namespace wrenhold::screenshare::testing
