#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "support/child_process.hpp"

namespace wrenhold::appaudio_helper::testing_support {

// A private PulseAudio daemon with one 48 kHz null sink named "test", on its
// own runtime folder so that it never meets another daemon on the machine.
class PulseDaemon {
public:
    PulseDaemon();
    ~PulseDaemon();
    PulseDaemon(const PulseDaemon&) = delete;
    PulseDaemon& operator=(const PulseDaemon&) = delete;

    // Empty when it runs, else why not.
    const std::string& failure() const { return failure_; }
    const std::filesystem::path& folder() const { return folder_; }
    // What every client of this daemon needs in its environment.
    std::map<std::string, std::string> client_environment() const;

private:
    std::filesystem::path folder_;
    std::unique_ptr<TestChild> daemon_;
    std::string failure_;
};

}  // namespace wrenhold::appaudio_helper::testing_support
