/*
 * Brings up a PulseAudio daemon in a fresh temporary folder and takes both away again. The
 * constructor does not throw when the daemon fails to appear; it leaves a reason in failure_,
 * which callers must check first. The same environment map points the daemon's folder and each
 * client at one socket.
 */
#include "support/pulse_daemon.hpp"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace wrenhold::appaudio_helper::testing_support {

PulseDaemon::PulseDaemon() {
    std::string pattern = (std::filesystem::temp_directory_path() / "apphelper-pulse-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so pattern holds the real folder
    // name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        failure_ = "could not create a runtime folder";
        return;
    }
    folder_ = pattern;
    TestChild::Options options;
    options.environment = client_environment();
    options.environment.erase("PULSE_SERVER");
    daemon_ = std::make_unique<TestChild>(TestChild::start(
        {"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--load=module-native-protocol-unix",
         "--load=module-null-sink sink_name=test rate=48000"},
        options));

    // Ready once a client can see the null sink.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // Each round runs a new pactl, because one started before the socket exists simply fails.
    while (std::chrono::steady_clock::now() < deadline) {
        TestChild::Options probe_options;
        probe_options.capture_stdout = true;
        probe_options.environment = client_environment();
        TestChild probe = TestChild::start({"pactl", "list", "short", "sinks"}, probe_options);
        std::string listing;
        char buffer[1024];
        ssize_t count = 0;
        while ((count = ::read(probe.stdout_fd(), buffer, sizeof buffer)) > 0) listing.append(buffer, count);
        // Reaped after its output has been read to the end, so it cannot be stuck on a full pipe.
        probe.wait(std::chrono::seconds(5));
        if (listing.find("test") != std::string::npos) return;
        // A zero limit only asks whether the daemon has already ended, which saves waiting out the
        // 15 seconds.
        if (daemon_->wait(std::chrono::milliseconds(0))) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    failure_ = "the PulseAudio daemon did not come up";
}

PulseDaemon::~PulseDaemon() {
    if (daemon_) {
        daemon_->signal(SIGTERM);
        // SIGTERM gets five seconds before SIGKILL, and the folder goes last, when the daemon no
        // longer uses it.
        if (!daemon_->wait(std::chrono::seconds(5))) daemon_->signal(SIGKILL);
        daemon_->wait(std::chrono::seconds(5));
        daemon_.reset();
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

std::map<std::string, std::string> PulseDaemon::client_environment() const {
    // HOME is redirected too, which keeps files that clients look for there inside the private
    // folder.
    return {{"XDG_RUNTIME_DIR", folder_.string()},
            {"HOME", folder_.string()},
            {"PULSE_SERVER", "unix:" + (folder_ / "pulse" / "native").string()}};
}

}  // namespace wrenhold::appaudio_helper::testing_support
